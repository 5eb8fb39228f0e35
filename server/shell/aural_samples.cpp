/*
 * Fills the sample library in the order of the file table, one entry per name. Failures add a
 * silent entry where the sample would have stood, since skipping it would shift every later index.
 */
#include "server/shell/aural_samples.h"

#include "platform/text/files.h"
#include "server/core/log.h"

namespace shell {

void loadAuralSamples(const std::filesystem::path& home, audio::SampleLibrary& library)
{
    const auto folder = text::findFileNoCase(home, SoundsFolderName);
    if (!folder) {
        qCWarning(coreLog, "no folder %s: every aural sample stays silent",
                  (home / SoundsFolderName).string().c_str());
        for (std::string_view name : AuralSampleFiles)
            library.addSilent(std::string(name));
        return;
    }
    for (std::string_view name : AuralSampleFiles) {
        const std::string file(name);
        try {
            const auto path = text::findFileNoCase(*folder, file);
            if (!path) throw audio::SampleError("no such file");
            library.add(*path);
        } catch (const audio::SampleError& e) {
            // The count is read before the silent entry is added, so it gives the index this
            // sample takes.
            qCWarning(coreLog, "aural sample %d \"%s\" in %s: %s; it stays silent", library.count(),
                      file.c_str(), folder->string().c_str(), e.what());
            library.addSilent(file);
        }
    }
}

} // namespace shell
