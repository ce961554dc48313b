#include "home/TestHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class THome final
{
public:
    THome()
    {
        // A test program started by a test (to see it crash, say) shares its parent's home.
        if (const char* inherited = std::getenv(Marker); inherited && *inherited) {
            FPath = inherited;
            return;
        }
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vellox-test-home-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("test home: cannot create " + pattern);
        FPath = pattern;
        FOwner = ::getpid();
        ::setenv(Marker, FPath.c_str(), 1);
        // Qt reads these at first use; nothing has run yet.
        setenv("HOME", "");
        setenv("XDG_CONFIG_HOME", "/.config");
        ::mkdir((FPath + "/.local").c_str(), 0700);
        setenv("XDG_DATA_HOME", "/.local/share");
        setenv("XDG_CACHE_HOME", "/.cache");
        setenv("XDG_STATE_HOME", "/.local/state");
        setenv("XDG_RUNTIME_DIR", "/runtime");
        // Nor does a system-wide Norvane/Vellox.conf reach a test.
        setenv("XDG_CONFIG_DIRS", "/.config-system");
        // What is written to relative paths (the conversion library's cookie jar) stays here
        // too, whichever folder the program was started in.
        if (::chdir(FPath.c_str()) != 0)
            throw std::runtime_error("test home: cannot enter " + FPath);
    }
    ~THome()
    {
        // A forked child that ends must not take its parent's home away, nor a started one.
        if (FOwner != 0 && ::getpid() == FOwner)
            QDir(Path()).removeRecursively();
    }
    THome(const THome&) = delete;
    THome& operator=(const THome&) = delete;

    QString Path() const { return QFile::decodeName(FPath.c_str()); }

private:
    static constexpr const char* Marker = "VELLOX_TEST_HOME";

    void setenv(const char* name, const char* below)
    {
        const std::string path = FPath + below;
        ::mkdir(path.c_str(), 0700);
        ::setenv(name, path.c_str(), 1);
    }

    std::string FPath;
    pid_t FOwner = 0;
};

// Before every other static object of the program, so that none sees the real home.
__attribute__((init_priority(101))) THome home;

} // namespace

namespace TestHome {

QString Path()
{
    return home.Path();
}

void LetOthersReadSettings()
{
    const QString config = Path() + QStringLiteral("/.config");
    // Group too: an account that changed only its user id keeps root's group.
    const QFile::Permissions read = QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions enter = QFile::ExeGroup | QFile::ExeOther;
    for (QString folder = config; folder.startsWith(Path()); folder = QFileInfo(folder).path())
        QFile::setPermissions(folder, QFile::permissions(folder) | read | enter);
    QDirIterator it(config, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        QFile::setPermissions(entry, QFile::permissions(entry) | read
                                         | (it.fileInfo().isDir() ? enter : QFile::Permissions()));
    }
}

} // namespace TestHome
