#pragma once

#include "toolkit/WindowPeer.h"

#include <QWidget>

namespace autorun {

// The menu window on Qt: the frame the menu chooses, its colour, its see-through colour key,
// and the user's input handed to the model. Its children are the controls' widgets.
class QtWindow final : public QWidget, public WindowPeer {
    Q_OBJECT
public:
    explicit QtWindow(WindowEvents& events);
    ~QtWindow() override;

    Rect outerGeometry() const override;
    Size clientSize() const override { return { width(), height() }; }
    void setOuterSize(int width, int height) override;
    void moveTo(int left, int top) override { move(left, top); }
    void setFrameStyle(FrameStyle style) override;
    void setTitle(std::string_view title) override;
    std::string title() const override;
    void setColor(int32_t menuColor) override;
    void setAlpha(int alpha) override { setWindowOpacity(alpha / 255.0); }
    void setFont(const MenuFont& font) override;
    void setCursor(int16_t number) override;
    void setColorKey(std::optional<int32_t> menuColor) override;
    void updateColorKey() override;
    void setVisible(bool visible) override { QWidget::setVisible(visible); }
    bool isVisible() const override { return QWidget::isVisible(); }
    void setEnabled(bool enabled) override { QWidget::setEnabled(enabled); }
    void showMinimized() override { QWidget::showMinimized(); }
    bool paintChanges() override;
    void showFocus(ControlPeer* control, FocusRing ring) override;
    // The control the focus ring is drawn around; null while none shows.
    QWidget* focusRingControl() const;

Q_SIGNALS:
    // The window has painted for the first time: the menu is on screen.
    void firstShown();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The model moves the focus; Qt's own moves among the children never happen.
    bool focusNextPrevChild(bool next) override;

private:
    QSize frameExtra() const;
    void centreOnScreen();
    void adoptFrame();

    WindowEvents& m_events;
    QSize m_outerSize { 340, 363 };
    std::optional<int32_t> m_colorKey;
    int32_t m_color;
    bool m_shownOnce { false };
    bool m_paintedOnce { false };
    QSize m_frameExtraUsed { 0, 0 };
    class QtFocusRing* m_ring { nullptr };
};

}
