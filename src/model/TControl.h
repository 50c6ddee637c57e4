#pragma once

#include "model/Component.h"
#include "toolkit/ControlPeer.h"
#include "toolkit/Geometry.h"

#include <memory>
#include <string>

namespace autorun {

class ControlStack;
class PictureLibrary;
class Toolkit;
class WindowPeer;

// Where a control lives: the toolkit that shows it, the window it is on, the window's
// stacking order and the pictures its objects share.
struct ControlSite {
    Toolkit& toolkit;
    WindowPeer& window;
    ControlStack& stack;
    PictureLibrary& pictures;
};

// What the visual kinds share: bounds in the window's client area, visibility, the enabled
// state, the hint (the menus' "group") and the cursor. The control keeps them and tells its
// peer; a value set to what it is changes nothing and marks nothing for repainting.
class TControl : public Component {
public:
    ~TControl() override;

    int x() const { return m_bounds.x; }
    int y() const { return m_bounds.y; }
    int width() const { return m_bounds.width; }
    int height() const { return m_bounds.height; }
    const Rect& bounds() const { return m_bounds; }
    void move(int x, int y);
    // Negative extents are taken as 0.
    void resize(int width, int height);
    void setBounds(const Rect& bounds);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int16_t cursorNumber() const { return m_cursor; }
    void setCursorNumber(int16_t number);
    const std::string& hint() const { return m_hint; }
    void setHint(std::string hint) { m_hint = std::move(hint); }
    // Whether the object's section has a script, which a click on a label or a picture runs;
    // the window marks it for every object of the menu it applies.
    bool hasScript() const { return m_hasScript; }
    void setHasScript(bool on) { m_hasScript = on; }

    // Draw now / with the next paint.
    void repaint();
    void update();
    void bringToFront();
    void sendToBack();
    void placeBelowMemos();

    void retire() override { hide(); }

    ControlPeer& peer() const { return *m_peer; }
    const ControlSite& site() const { return m_site; }

protected:
    // A new control is visible, at (0, 0), empty, enabled, on top of the stacking order.
    TControl(ComponentKind kind, const ControlSite& site);
    // Called last by each kind's constructor, once the kind's state is there to draw.
    void attachPeer(std::unique_ptr<ControlPeer> peer);
    // The bounds changed (a label with automatic size measures again, say).
    virtual void boundsChanged() { }

private:
    ControlSite m_site;
    std::unique_ptr<ControlPeer> m_peer;
    Rect m_bounds;
    bool m_visible { true };
    bool m_enabled { true };
    int16_t m_cursor { 0 };
    std::string m_hint;
    bool m_hasScript { false };
};

}
