#include "platform/audio/qt_sample_library.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

namespace audio {

QtSampleLibrary::QtSampleLibrary() : hasOutput_(!QMediaDevices::audioOutputs().isEmpty())
{
    // Without an output every sound effect would complain on its own.
    if (!hasOutput_) qWarning("no audio output device: the aural samples stay silent");
}

QtSampleLibrary::~QtSampleLibrary()
{
    // Qt loads the samples on a thread of its own that must not outlive the
    // effects or the application: wait (a little) for loads still running.
    auto loading = [this] {
        for (const auto& e : effects_)
            if (e && e->status() == QSoundEffect::Loading) return true;
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    while (loading() && waited.elapsed() < 3000) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

void QtSampleLibrary::loaded(int index, const std::filesystem::path& file)
{
    if (!hasOutput_) return;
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
