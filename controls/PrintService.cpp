#include "controls/PrintService.h"

#include "controls/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>

// GRAVIDEL_PRINT_MODULE_FILE and GRAVIDEL_PRINT_MODULE_BUILD come from the build (CMakeLists.txt): the file
// name of the module and a mark of this build, which the module was compiled with too.

namespace {

// The module's one entry point: the service when build is the module's own build, else nullptr.
using PrintModuleEntry = IPrintService* (*)(const char* build);
constexpr const char* ENTRY_NAME = "GravidelPrintModuleEntry";

std::optional<QStringList>& PlacesForTests()
{
    static std::optional<QStringList> places;
    return places;
}

// Whether a library file holds every byte its program headers have the loader map. The loader maps the
// segments without looking at the file's size, so a copy cut short (an interrupted copy, a full disk) would
// end the program at its first read past the end of the file. A file that is not a library of this
// machine's kind is left to dlopen, which says what it is not.
bool HoldsWhatItsHeadersPromise(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const qint64 size = file.size();
    ElfW(Ehdr) header{};
    const qint64 nHeaderBytes = file.read(reinterpret_cast<char*>(&header), sizeof header);
    if (nHeaderBytes < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return true;
    if (nHeaderBytes < static_cast<qint64>(sizeof header))
        return false;
    const unsigned char ownClass = sizeof(ElfW(Addr)) == 8 ? ELFCLASS64 : ELFCLASS32;
    if (header.e_ident[EI_CLASS] != ownClass || header.e_phentsize != sizeof(ElfW(Phdr)))
        return true;
    const quint64 tableEnd = quint64(header.e_phoff) + quint64(header.e_phnum) * sizeof(ElfW(Phdr));
    if (tableEnd > quint64(size) || !file.seek(qint64(header.e_phoff)))
        return false;
    quint64 end = tableEnd;
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (file.read(reinterpret_cast<char*>(&segment), sizeof segment) !=
            static_cast<qint64>(sizeof segment))
            return false;
        if (segment.p_filesz > 0)
            end = std::max(end, quint64(segment.p_offset) + quint64(segment.p_filesz));
    }
    return end <= quint64(size);
}

} // namespace

QStringList PrintModulePlaces(const QString& exePath)
{
    const QString name = QStringLiteral(GRAVIDEL_PRINT_MODULE_FILE);
    const QDir folder = QFileInfo(exePath).absoluteDir();
    return {folder.absoluteFilePath(name),
            QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../lib/quorvanta-gravidel/") + name))};
}

IPrintService* LoadPrintModule(const QString& path, QString& error)
{
    return LoadPrintModuleOfBuild(path, GRAVIDEL_PRINT_MODULE_BUILD, error);
}

IPrintService* LoadPrintModuleOfBuild(const QString& path, const char* build, QString& error)
{
    if (!QFileInfo(path).isAbsolute()) {
        error = QStringLiteral("%1: not a full path").arg(path);
        return nullptr;
    }
    if (!HoldsWhatItsHeadersPromise(path)) {
        error = QStringLiteral("%1 is incomplete: the file ends before the library does")
                    .arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    // Resolved whole now, so a module that does not fit the program is refused here and not at a later call;
    // its symbols stay its own. A refused module stays mapped: nothing of it runs.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = why ? QString::fromLocal8Bit(why) : path;
        return nullptr;
    }
    auto entry = reinterpret_cast<PrintModuleEntry>(dlsym(handle, ENTRY_NAME));
    if (!entry) {
        error = QStringLiteral("%1 is not the program's print module").arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    IPrintService* service = entry(build);
    if (!service)
        error =
            QStringLiteral("%1 belongs to another build of the program").arg(QDir::toNativeSeparators(path));
    return service;
}

IPrintService* LoadFirstPrintModule(const QStringList& places, QString& message)
{
    QStringList reasons;
    for (const QString& place : places) {
        if (!QFileInfo::exists(place)) {
            reasons << QStringLiteral("%1 does not exist.").arg(QDir::toNativeSeparators(place));
            continue;
        }
        QString error;
        if (IPrintService* service = LoadPrintModule(place, error))
            return service;
        reasons << error + QLatin1Char('.');
    }
    message =
        QStringLiteral("Printing is not available: the program's print module could not be loaded.\n\n%1")
            .arg(reasons.join(QLatin1Char('\n')));
    return nullptr;
}

void SetPrintModulePlaces(std::optional<QStringList> places)
{
    PlacesForTests() = std::move(places);
}

IPrintService* PrintService(QString& message)
{
    if (PlacesForTests())
        return LoadFirstPrintModule(*PlacesForTests(), message);
    static IPrintService* service = nullptr;
    if (!service) {
        // The executable's own file, as the kernel knows it; never the current folder or the environment.
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        if (exe.isEmpty()) {
            message =
                QStringLiteral("Printing is not available: the program cannot tell where it was started "
                               "from, so it cannot find its print module.");
            return nullptr;
        }
        service = LoadFirstPrintModule(PrintModulePlaces(exe), message);
    }
    return service;
}

IPrintService* PrintService(QWidget* parent)
{
    QString message;
    IPrintService* service = PrintService(message);
    if (!service)
        VytMessageBox(parent, message);
    return service;
}
