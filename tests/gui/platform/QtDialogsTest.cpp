/*
 * Shows real Qt message boxes and checks what a user would see in them, and how they behave while
 * they wait. Showing a box keeps the test inside the box's own event loop, so each test first sets
 * up a closer whose timer fires within that loop, finds the box and passes it to the test's
 * callback. The callback copies out what the checks need or ends the box, and once the showing
 * call returns, the test compares the copies.
 */
#include "platform/Factories.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace autorun;
using namespace autorun::platform;

namespace {

// Watches for the modal box that the call under test opens and hands it to `inspect`,
// which must close it. A watchdog closes a box that `inspect` leaves open.
class BoxCloser {
public:
    explicit BoxCloser(std::function<void(QMessageBox&)> inspect) : m_inspect(std::move(inspect))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // A box is inspected once, on the first poll that finds it visible; later polls of the
            // same box only count. At one poll every 5 ms the count passes 1000 after about five
            // seconds, and the watchdog then ends the box so that a failing test cannot hang.
            if (box != m_current) {
                m_current = box;
                m_polls = 0;
                ++m_seen;
                // Must stay the last step of this branch: the callback may destroy the box, as the
                // test that deletes the owner does.
                m_inspect(*box);
            } else if (++m_polls > 1000)
                box->done(0);
        });
        m_poll.start(5);
    }

    int boxesSeen() const { return m_seen; }

private:
    std::function<void(QMessageBox&)> m_inspect;
    QTimer m_poll;
    // Becomes null when the box is destroyed, so a later box that happens to get the same address
    // still counts as a new one.
    QPointer<QMessageBox> m_current;
    int m_seen { 0 };
    int m_polls { 0 };
};

void pressOk(QMessageBox& box)
{
    box.button(QMessageBox::Ok)->click();
}

// "Привет, мир & <b>друзья</b>" in Windows-1251.
const std::string greeting1251 = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 & <b>\xE4\xF0\xF3\xE7\xFC\xFF</b>";
const QString greeting = QString::fromUtf8("Привет, мир & <b>друзья</b>");
// "Демо-меню" in Windows-1251.
const std::string title1251 = "\xC4\xE5\xEC\xEE-\xEC\xE5\xED\xFE";
const QString title = QString::fromUtf8("Демо-меню");

struct Seen {
    QMessageBox::Icon icon { QMessageBox::NoIcon };
    QString caption;
    QString text;
    Qt::TextFormat format { Qt::AutoText };
    int buttons { 0 };
    bool ok { false };
};

// Copies everything by value, because the box may be gone by the time the test compares.
Seen record(QMessageBox& box)
{
    const QList<QAbstractButton*> buttons = box.buttons();
    // The size is tested first, so front() is never called on an empty list.
    return { box.icon(), box.windowTitle(), box.text(), box.textFormat(), int(buttons.size()),
        buttons.size() == 1 && box.standardButton(buttons.front()) == QMessageBox::Ok };
}

}

TEST(QtDialogs, EachKindShowsItsIconCaptionAndTheTextAsWritten)
{
    struct Row {
        MessageKind kind;
        QMessageBox::Icon icon;
        QString caption;
    };
    const Row rows[] {
        { MessageKind::Plain, QMessageBox::NoIcon, title },
        { MessageKind::Information, QMessageBox::Information, "Information" },
        { MessageKind::Error, QMessageBox::Critical, "Error" },
        { MessageKind::Warning, QMessageBox::Warning, "Warning" },
    };
    QWidget owner;
    const auto dialogs = createQtDialogs(&owner, title1251);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption.toStdString());
        Seen seen;
        // Made anew for each row, so the count of boxes starts at zero and a second box for one
        // message would show.
        BoxCloser closer([&](QMessageBox& box) {
            seen = record(box);
            pressOk(box);
        });
        dialogs->showMessage(row.kind, greeting1251);
        EXPECT_EQ(closer.boxesSeen(), 1);
        EXPECT_EQ(seen.icon, row.icon);
        EXPECT_EQ(seen.caption, row.caption);
        EXPECT_EQ(seen.text, greeting);
        // With plain text the <b> tags and the & of the greeting appear as characters; as rich
        // text they would be taken for markup.
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_TRUE(seen.ok);
    }
}

TEST(QtDialogs, ErrorReportCarriesTheApplicationTitle)
{
    const auto dialogs = createQtDialogs(nullptr, title1251);
    Seen seen;
    BoxCloser closer([&](QMessageBox& box) {
        seen = record(box);
        pressOk(box);
    });
    dialogs->showErrorReport("'x' is not a valid integer value");
    EXPECT_EQ(closer.boxesSeen(), 1);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.caption, title);
    EXPECT_EQ(seen.text, QString("'x' is not a valid integer value"));
    EXPECT_TRUE(seen.ok);
}

TEST(QtDialogs, TimersOfOtherObjectsTickWhileTheBoxWaits)
{
    const auto dialogs = createQtDialogs(nullptr, "Menu");
    QObject other;
    QTimer ticker(&other);
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);

    // Stays -1 if no box was ever inspected, which the assertion below tells apart from a box
    // shown before the first tick.
    int ticksWhenShown = -1;
    BoxCloser closer([&](QMessageBox& box) {
        ticksWhenShown = ticks;
        // Close only once the other timer has ticked inside the box's own loop.
        QTimer::singleShot(50, &box, [&box] { pressOk(box); });
    });
    dialogs->showMessage(MessageKind::Information, "waiting");
    ASSERT_GE(ticksWhenShown, 0);
    EXPECT_GT(ticks, ticksWhenShown);
}

TEST(QtDialogs, OwnerDeletedWhileTheBoxWaitsTakesTheBoxAlong)
{
    auto* owner = new QWidget;
    const auto dialogs = createQtDialogs(owner, "Menu");
    QPointer<QWidget> watched = owner;
    BoxCloser closer([&](QMessageBox&) { delete owner; });
    dialogs->showMessage(MessageKind::Plain, "the window closes under the box");
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(closer.boxesSeen(), 1);
}
