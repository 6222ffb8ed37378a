#pragma once

#include <QLabel>
#include <QTime>

#include <functional>

namespace zentrova {

// A line of a window saying that what it shows was saved, and when: seen
// without a click, and gone at the operator's next change in the window,
// so that it never vouches for entries made after the save.
class SavedNote : public QLabel {
    Q_OBJECT
public:
    using Clock = std::function<QTime()>;

    explicit SavedNote(QWidget* parent, Clock clock = &QTime::currentTime);

    // "<what> à hh:mm", at the time of the clock.
    void showSaved(const QString& what);

    // Clears the note on any change the operator makes in window: typing in
    // a box, a choice in a list, a spin box stepped, a grid cell typed into
    // or a grid's content changed.
    void clearOnEditsIn(QWidget* window);

    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    Clock clock_;
};

} // namespace zentrova
