/*
 * Sets up a frameless top-level window with a hidden progress bar; showing it runs the base
 * handling before hiding the main window.
 */
#include "app/TForm2.h"

#include <QProgressBar>

namespace autorun {

TForm2::TForm2(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::FramelessWindowHint), m_mainWindow(mainWindow),
      m_gauge(new QProgressBar(this))
{
    m_gauge->hide();
}

void TForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_mainWindow)
        m_mainWindow->hide();
}

}
