#pragma once

#include <QWidget>

class QProgressBar;

namespace autorun {

// The borderless progress window: created at start-up, never shown by any menu. Showing it
// hides the main window.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    TForm2(QWidget* mainWindow);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_mainWindow;
    QProgressBar* m_gauge;
};

}
