#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <vector>

namespace stage {
struct FrameAnswer;
}
namespace sound {
class MovieSound;
}
namespace swf {
struct SoundStart;
}

// The stage: plays one SWF movie, looping, and its sound, until the next SetMovie. The movie is
// read and drawn on a thread of its own; a frame that is not ready yet leaves the last one showing.
// A file that is missing, cannot be read or is too costly to draw leaves the stage empty.
class TShockwaveFlash : public QWidget {
    Q_OBJECT
public:
    explicit TShockwaveFlash(QWidget* parent = nullptr);
    ~TShockwaveFlash() override;

    // Sets the movie by its full path; it starts at frame 1 at once.
    void SetMovie(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Stage;

    void NextFrame();
    void Take(const stage::FrameAnswer& answer);
    void Show(const QImage& picture);
    void StartSound(const std::shared_ptr<sound::MovieSound>& movieSound);
    void StopSound();
    void ShowSoundFrame(std::size_t rootFrame,
                        const std::vector<const swf::SoundStart*>& spriteSounds);
    void ShowLoopSoundFrame();
    void UpdateTimer();
    void UpdateSize();
    QSize Pixels() const;

    std::unique_ptr<Stage> stage_;
};
