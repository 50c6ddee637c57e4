#pragma once

#include "toolkit/Toolkit.h"

#include <QFont>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace autorun {

class QtWindow;

// The toolkit of the Linux player: Qt widgets drawing the model, Qt's image readers and our
// metafile and PCX decoders for pictures, the RTF reader and writer on Qt's text document.
class QtToolkit final : public Toolkit {
public:
    QtToolkit() = default;

    std::unique_ptr<WindowPeer> createWindow(WindowEvents& events) override;
    std::unique_ptr<ControlPeer> createButton(WindowPeer& window, TLbSpeedButton& button) override;
    std::unique_ptr<ControlPeer> createLabel(WindowPeer& window, TLabel& label) override;
    std::unique_ptr<ImagePeer> createImage(WindowPeer& window, TImage& image) override;
    std::unique_ptr<ControlPeer> createShape(WindowPeer& window, TShape& shape) override;
    std::unique_ptr<MemoPeer> createMemo(WindowPeer& window, TRichEdit& memo) override;
    std::unique_ptr<TimerPeer> createTimer(std::function<void()> onTimeout) override;

    Size measureCaption(WindowPeer& window, const MenuFont& font, std::string_view caption,
        std::optional<int> wrapWidth) override;

    std::shared_ptr<const PictureData> loadPicture(std::string_view menuPath) override;
    std::shared_ptr<const PictureData> loadPictureIfExists(std::string_view menuPath) override;
    std::optional<std::shared_ptr<const PictureData>> loadGlyph(std::string_view menuPath) override;
    void setIsolatedDecodeAllowance(std::optional<std::chrono::milliseconds> allowance) override;

    Size screenSize() const override;
    Point pointerPosition() const override;
    std::string currentTime() const override;
    std::string currentDate() const override;
    void processPendingEvents() override;
    void post(std::function<void()> task) override;

    // The Qt widget of a window made here, which the controls are children of.
    static QtWindow& windowOf(WindowPeer& window);
    static const QtWindow& windowOf(const WindowPeer& window);
    // The window made last, while it lives: what the boxes are modal over.
    QtWindow* mainWindow() const;

private:
    // The last caption measured and its measure. A label is measured again at each of the
    // properties its creator sets; with the same font and text that is the same measure,
    // and shaping a caption is most of a label's cost.
    struct CaptionMeasure {
        QFont font;
        QString caption;
        std::optional<int> wrapWidth;
        Size size;
    };

    QPointer<QtWindow> m_mainWindow;
    std::optional<CaptionMeasure> m_lastCaptionMeasure;
};

}
