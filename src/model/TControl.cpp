/*
 * Holds the state of a visual control and passes changes on to its peer. A control joins the
 * window's stacking order when it is constructed and leaves it when destroyed. The peer is used
 * without a null test, so attachPeer must have run before a setter has a change to pass on.
 */
#include "model/TControl.h"

#include "model/ControlStack.h"

#include <algorithm>

namespace autorun {

namespace {

// The largest extent a control takes, as the toolkits limit theirs.
constexpr int largestExtent = 16777215;

int extent(int value) { return std::clamp(value, 0, largestExtent); }

}

TControl::TControl(ComponentKind kind, const ControlSite& site) : Component(kind), m_site(site)
{
    m_site.stack.push(*this);
}

TControl::~TControl()
{
    m_site.stack.remove(*this);
    // The peer goes first: it draws from this control's state.
    m_peer.reset();
}

// Brings a new peer up to date with the state kept so far, visibility last, so it is not shown
// before its bounds are set.
void TControl::attachPeer(std::unique_ptr<ControlPeer> peer)
{
    m_peer = std::move(peer);
    m_peer->setGeometry(m_bounds);
    m_peer->setEnabled(m_enabled);
    m_peer->setCursor(m_cursor);
    m_peer->setVisible(m_visible);
}

void TControl::move(int x, int y) { setBounds({ x, y, m_bounds.width, m_bounds.height }); }

void TControl::resize(int width, int height) { setBounds({ m_bounds.x, m_bounds.y, width, height }); }

void TControl::setBounds(const Rect& bounds)
{
    const Rect clamped { bounds.x, bounds.y, extent(bounds.width), extent(bounds.height) };
    // Compared after clamping, so a width of -5 on a control already 0 wide tells the peer
    // nothing.
    if (clamped == m_bounds)
        return;
    m_bounds = clamped;
    m_peer->setGeometry(m_bounds);
    boundsChanged();
}

void TControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_peer->setVisible(visible);
}

void TControl::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_peer->setEnabled(enabled);
}

void TControl::setCursorNumber(int16_t number)
{
    m_cursor = number;
    m_peer->setCursor(number);
}

void TControl::repaint() { m_peer->repaint(); }
void TControl::update() { m_peer->update(); }
void TControl::bringToFront() { m_site.stack.bringToFront(*this); }
void TControl::sendToBack() { m_site.stack.sendToBack(*this); }
void TControl::placeBelowMemos() { m_site.stack.placeBelowMemos(*this); }

}
