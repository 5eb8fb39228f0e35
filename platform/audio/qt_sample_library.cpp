#include "platform/audio/qt_sample_library.h"

#include <QSoundEffect>
#include <QUrl>

namespace audio {

QtSampleLibrary::QtSampleLibrary() = default;
QtSampleLibrary::~QtSampleLibrary() = default;

void QtSampleLibrary::loaded(int index, const std::filesystem::path& file)
{
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    effects_.resize(static_cast<std::size_t>(index) + 1);
    effects_[index] = std::move(effect);
}

void QtSampleLibrary::play(int index)
{
    // A silent sample has no effect, and may stand after the last one that has.
    if (!valid(index) || static_cast<std::size_t>(index) >= effects_.size() || !effects_[index])
        return;
    effects_[index]->play();
}

} // namespace audio
