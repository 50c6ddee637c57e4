#pragma once

#include "toolkit/Dialogs.h"

#include <QPointer>
#include <QWidget>
#include <string>

namespace autorun::platform {

// Message boxes as QMessageBox, run with exec(): the nested event loop keeps timers ticking
// and clicks arriving while the box waits, as the menus' scripts expect.
class QtDialogs final : public Dialogs {
public:
    QtDialogs(QWidget* owner, std::string applicationTitle);

    void showMessage(MessageKind kind, std::string_view text) override;
    void showErrorReport(std::string_view text) override;
    // A small window with the text, a progress bar and Cancel; a nested event loop runs
    // until the task's thread has ended.
    void runWithProgress(std::string_view text, const std::function<void(TaskProgress&)>& task) override;

private:
    void show(int icon, std::string_view caption, std::string_view text);

    QPointer<QWidget> m_owner;
    std::string m_applicationTitle;
};

}
