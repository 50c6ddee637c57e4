#include "platform/QtDialogs.h"

#include "core/Cp1251.h"

#include <QMessageBox>
#include <array>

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
    for (const BoxStyle& style : boxStyles) {
        if (style.kind == kind) {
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
    delete box.data();
}

}
