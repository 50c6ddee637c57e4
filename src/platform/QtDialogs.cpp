/*
 * Shows modal message boxes and runs a long task behind a progress window. Text arrives in code
 * page 1251 and is converted before Qt gets it. Both wait in a nested event loop, during which the
 * owner may be deleted, so windows are held through QPointer. The task runs on a thread of its own
 * and reports through a shared TaskProgress and an end flag, which a timer on the calling thread
 * polls.
 */
#include "platform/QtDialogs.h"

#include "core/Cp1251.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <atomic>
#include <exception>
#include <thread>

namespace autorun::platform {

namespace {

struct BoxStyle {
    MessageKind kind;
    QMessageBox::Icon icon;
    const char* caption; // null: the application's title
};

constexpr std::array boxStyles {
    BoxStyle { MessageKind::Plain, QMessageBox::NoIcon, nullptr },
    BoxStyle { MessageKind::Information, QMessageBox::Information, "Information" },
    BoxStyle { MessageKind::Error, QMessageBox::Critical, "Error" },
    BoxStyle { MessageKind::Warning, QMessageBox::Warning, "Warning" },
};

QString fromMenuText(std::string_view text)
{
    return QString::fromStdString(cp1251ToUtf8(text));
}

}

QtDialogs::QtDialogs(QWidget* owner, std::string applicationTitle)
    : m_owner(owner)
    , m_applicationTitle(std::move(applicationTitle))
{
}

void QtDialogs::showMessage(MessageKind kind, std::string_view text)
{
    // A kind with no row in the table shows nothing.
    for (const BoxStyle& style : boxStyles) {
        if (style.kind == kind) {
            // The null test must come first: a string_view cannot be built from a null pointer.
            show(style.icon, style.caption ? std::string_view(style.caption) : std::string_view(m_applicationTitle), text);
            return;
        }
    }
}

void QtDialogs::showErrorReport(std::string_view text)
{
    show(QMessageBox::Critical, m_applicationTitle, text);
}

void QtDialogs::show(int icon, std::string_view caption, std::string_view text)
{
    // On the heap and watched: a script run inside the nested loop may delete the owner,
    // which takes its child box with it.
    QPointer<QMessageBox> box = new QMessageBox(static_cast<QMessageBox::Icon>(icon), fromMenuText(caption),
        fromMenuText(text), QMessageBox::Ok, m_owner.data());
    // Menu text is shown as written: never read as HTML.
    box->setTextFormat(Qt::PlainText);
    box->exec();
    // Null if the owner took the box with it, and deleting null does nothing.
    delete box.data();
}

void QtDialogs::runWithProgress(std::string_view text, const std::function<void(TaskProgress&)>& task)
{
    TaskProgress progress;
    std::atomic<bool> ended { false };
    std::exception_ptr failure;
    QPointer<QDialog> window = new QDialog(m_owner.data());
    window->setWindowTitle(fromMenuText(m_applicationTitle));
    window->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(window);
    auto* label = new QLabel(fromMenuText(text), window);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* bar = new QProgressBar(window);
    // The bar counts in thousandths to match permille(): 250 fills a quarter.
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    bar->setMinimumWidth(320);
    layout->addWidget(bar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, window);
    layout->addWidget(buttons);
    // Closing the window stops the task, which ends at its next piece; the loop waits for it.
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
    QObject::connect(window, &QDialog::rejected, window, [&progress] { progress.cancel(); });

    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The window may have gone with its owner; the loop must still run until the task has
        // ended.
        if (window)
            bar->setValue(progress.permille());
        if (ended.load())
            loop.quit();
    });
    // The worker refers to this function's locals, so it must be joined before they go.
    std::thread worker([&] {
        try {
            task(progress);
        } catch (...) {
            // An exception leaving a thread's function would terminate the process, so it is
            // carried over to the caller.
            failure = std::current_exception();
        }
        // Set last, after any failure is stored, since it lets the loop quit.
        ended.store(true);
    });
    window->show();
    // The end of the task is noticed at the next tick, so up to about 50 ms late.
    poll.start(50);
    loop.exec();
    worker.join();
    delete window.data();
    if (failure)
        std::rethrow_exception(failure);
}

}
