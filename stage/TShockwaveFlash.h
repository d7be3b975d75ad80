#pragma once

#include <QString>
#include <QWidget>
#include <memory>

// The stage: plays one SWF movie, looping, until the next SetMovie.
// A file that is missing or cannot be read leaves the stage empty.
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
    // Shows the playback's current frame; false when it looks as the one already shown.
    // A frame covers the whole widget, so what lies behind it is not painted first.
    bool RenderFrame();
    void ClearFrame();
    void UpdateTimer();

    std::unique_ptr<Stage> stage_;
};
