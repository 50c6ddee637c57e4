#include "platform/XdgShell.h"
#include "platform/Factories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace autorun;
using namespace autorun::platform;

namespace {

// Kinds are compared by name, so a failed check prints a readable word instead of a number. The
// switch has no default, which lets the compiler warn when a new kind is added without a name
// here.
const char* kindName(ShellActionKind kind)
{
    switch (kind) {
    case ShellActionKind::Nothing: return "Nothing";
    case ShellActionKind::Url: return "Url";
    case ShellActionKind::Document: return "Document";
    case ShellActionKind::Executable: return "Executable";
    case ShellActionKind::Folder: return "Folder";
    case ShellActionKind::CurrentDirectory: return "CurrentDirectory";
    }
    return "?";
}

// A menu folder made current for the test, as the player's directory is: documents, a
// script and a native program, a text file with the execute bit (as every file on a FAT
// stick has), and a Cyrillic folder.
class ShellFolder : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Saved before the switch at the end of this method, since TearDown goes back to it.
        m_previous = QDir::currentPath();
        QDir root(m_dir.path());
        ASSERT_TRUE(root.mkpath("docs"));
        ASSERT_TRUE(root.mkpath(QString::fromUtf8("Папка")));
        write("docs/readme.txt", "read me\n");
        write(QString::fromUtf8("Папка/файл.txt"), "text\n");
        write("setup.sh", "#!/bin/sh\nexit 0\n", true);
        write("readme-x.txt", "looks runnable, is not\n", true);
        // A real binary without an extension, the counterpart of the script and of the text file
        // that merely has the execute bit. The copy keeps the permissions of its source, so it can
        // be run.
        ASSERT_TRUE(QFile::copy("/bin/true", root.filePath("tool")));
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    // Runs before the members are destroyed, so the temporary folder is no longer the current one
    // when it is removed.
    void TearDown() override { QDir::setCurrent(m_previous); }

    // Works from the fixture's folder and not the current directory, because SetUp calls it before
    // switching. Parent folders must exist already, as opening a file does not create them. A
    // failed assertion in here leaves only this helper; the caller goes on.
    void write(const QString& name, const QByteArray& content, bool executable = false)
    {
        QFile file(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }

    // Gives the absolute, normalised form that the checks compare with: "." becomes the folder
    // itself, without a trailing "/.". A name that is already absolute, such as a program found on
    // PATH, passes through unchanged.
    QString path(const QString& relative) const { return QDir::cleanPath(QDir(m_dir.path()).filePath(relative)); }

    QTemporaryDir m_dir;
    QString m_previous;
};

}

TEST_F(ShellFolder, OpenTargetsMapToTheDesktopsHandlers)
{
    struct Row {
        std::string target; // menu text, Windows-1251
        ShellActionKind kind;
        QString expected;   // the address, or a path inside the menu folder
    };
    // Addresses must come back untouched, even with a backslash in them or without a scheme, while
    // file names are normalised: ".\docs\..\docs\readme.txt" has to end up as docs/readme.txt
    // inside the folder. An empty target means the current directory, and a file that does not
    // exist gives Nothing.
    const Row rows[] {
        { "", ShellActionKind::CurrentDirectory, "." },
        { "http://example.com/setup\\page", ShellActionKind::Url, "http://example.com/setup\\page" },
        { "https://example.com", ShellActionKind::Url, "https://example.com" },
        { "mailto:author@example.com", ShellActionKind::Url, "mailto:author@example.com" },
        { "ftp://ftp.example.com/pub", ShellActionKind::Url, "ftp://ftp.example.com/pub" },
        { "file:///usr/share", ShellActionKind::Url, "file:///usr/share" },
        { "www.example.com", ShellActionKind::Url, "www.example.com" },
        { "docs", ShellActionKind::Folder, "docs" },
        { "docs\\", ShellActionKind::Folder, "docs" },
        { "docs\\readme.txt", ShellActionKind::Document, "docs/readme.txt" },
        { "docs/readme.txt", ShellActionKind::Document, "docs/readme.txt" },
        { ".\\docs\\..\\docs\\readme.txt", ShellActionKind::Document, "docs/readme.txt" },
        { "setup.sh", ShellActionKind::Executable, "setup.sh" },
        { "tool", ShellActionKind::Executable, "tool" },
        { "readme-x.txt", ShellActionKind::Document, "readme-x.txt" },
        { "\xCF\xE0\xEF\xEA\xE0", ShellActionKind::Folder, QString::fromUtf8("Папка") },
        { "\xCF\xE0\xEF\xEA\xE0\\\xF4\xE0\xE9\xEB.txt", ShellActionKind::Document, QString::fromUtf8("Папка/файл.txt") },
        { "missing.txt", ShellActionKind::Nothing, "" },
        { "D:\\setup.exe", ShellActionKind::Nothing, "" },
        // A bare name found only on PATH starts that program; with a folder part it is not looked up.
        { "true", ShellActionKind::Executable, QFileInfo(QStandardPaths::findExecutable("true")).absoluteFilePath() },
        { "docs\\true", ShellActionKind::Nothing, "" },
        { "no-such-program-anywhere", ShellActionKind::Nothing, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        const ShellAction action = classifyOpenTarget(row.target);
        EXPECT_STREQ(kindName(action.kind), kindName(row.kind));
        // Addresses are compared literally and the other kinds as paths in the fixture's folder.
        // For Nothing the target is left unchecked.
        switch (row.kind) {
        case ShellActionKind::Url:
            EXPECT_EQ(action.target, row.expected);
            break;
        case ShellActionKind::Nothing:
            break;
        default:
            EXPECT_EQ(action.target, path(row.expected));
        }
        EXPECT_TRUE(action.arguments.isEmpty());
        if (row.kind == ShellActionKind::Executable) {
            EXPECT_EQ(action.workingDirectory, QDir::currentPath());
        }
    }
}

TEST_F(ShellFolder, RunSplitsParametersIntoArgumentsWithoutAShell)
{
    struct Row {
        std::string program;
        std::string parameters;
        ShellActionKind kind;
        QString expected; // a path inside the menu folder, or an absolute one
        QStringList arguments;
    };
    // Quotes group words and backslashes turn into slashes, so the first row's parameters become
    // three arguments, the second being "C:/Program Files/Demo". Characters special to a shell
    // stay ordinary text: "$(reboot)" is one argument, and "|" and ">" are arguments too. A
    // document drops its parameters, and an empty program is Nothing here, although an empty open
    // target is the current directory.
    const Row rows[] {
        { "setup.sh", "/S \"C:\\Program Files\\Demo\" docs\\readme.txt", ShellActionKind::Executable, "setup.sh",
            { "/S", "C:/Program Files/Demo", "docs/readme.txt" } },
        { ".\\tool", "", ShellActionKind::Executable, "tool", {} },
        { "tool", "$(reboot) ; rm -rf / | `x` > out", ShellActionKind::Executable, "tool",
            { "$(reboot)", ";", "rm", "-rf", "/", "|", "`x`", ">", "out" } },
        { "tool", "\xEF\xF0\xE8\xE2\xE5\xF2", ShellActionKind::Executable, "tool", { QString::fromUtf8("привет") } },
        { "docs\\readme.txt", "ignored", ShellActionKind::Document, "docs/readme.txt", {} },
        { "true", "", ShellActionKind::Executable, QFileInfo(QStandardPaths::findExecutable("true")).absoluteFilePath(), {} },
        { "no-such-program-anywhere", "x", ShellActionKind::Nothing, "", {} },
        { "sub\\no-such-program", "x", ShellActionKind::Nothing, "", {} },
        { "", "x", ShellActionKind::Nothing, "", {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program + " " + row.parameters);
        const ShellAction action = classifyRunTarget(row.program, row.parameters);
        EXPECT_STREQ(kindName(action.kind), kindName(row.kind));
        if (row.kind != ShellActionKind::Nothing) {
            EXPECT_EQ(action.target, path(row.expected));
        }
        // Compared for every row, so Nothing must also come back without arguments.
        EXPECT_EQ(action.arguments, row.arguments);
    }
}

TEST_F(ShellFolder, ProgramsReallyStartDetachedInTheCurrentDirectory)
{
    // The one program these tests launch: it writes its arguments into a marker file.
    write("mark.sh", "#!/bin/sh\necho \"$@\" > marker-run.txt\n", true);
    write("open-mark.sh", "#!/bin/sh\necho opened > marker-open.txt\n", true);
    const auto shell = createXdgShell();
    shell->run("mark.sh", "one \"two words\"");
    shell->open("open-mark.sh");

    const auto contentOf = [&](const QString& name) {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (int waited = 0; waited < 10000 && (contentOf("marker-run.txt").isEmpty() || contentOf("marker-open.txt").isEmpty()); waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(contentOf("marker-run.txt"), QByteArray("one two words\n"));
    EXPECT_EQ(contentOf("marker-open.txt"), QByteArray("opened\n"));
}

// A program on a PATH folder of the test's own, opened by its bare name as the system's shell
// would: it starts in the current directory; a text file with the execute bit there does not.
TEST_F(ShellFolder, OpeningABareNameStartsTheProgramFoundOnPath)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("bin"));
    write("bin/autorun-probe", "#!/bin/sh\necho started > marker-path.txt\n", true);
    write("bin/autorun-notes", "plain text\n", true);
    const QByteArray previousPath = qgetenv("PATH");
    qputenv("PATH", path("bin").toUtf8() + ":" + previousPath);
    const ShellAction text = classifyOpenTarget("autorun-notes");
    const ShellAction program = classifyOpenTarget("autorun-probe");
    createXdgShell()->open("autorun-probe");
    qputenv("PATH", previousPath);

    EXPECT_STREQ(kindName(text.kind), "Nothing");
    EXPECT_STREQ(kindName(program.kind), "Executable");
    EXPECT_EQ(program.target, path("bin/autorun-probe"));
    EXPECT_EQ(program.workingDirectory, QDir::currentPath());
    // The shell makes the file before it writes the line: the line's arrival is the sign.
    QFile marker(path("marker-path.txt"));
    for (int waited = 0; waited < 10000 && marker.size() == 0; waited += 20)
        QTest::qWait(20);
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), QByteArray("started\n"));
}
