#pragma once
// Drives modal windows from tests: the action runs once the next modal window is up.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs Action on the active modal widget as soon as one appears (polling, at most ~30 s: a busy
// machine opens a window late).
inline void WhenModal(std::function<void(QWidget *)> Action, int Tries = 3000)
{
    QTimer::singleShot(10, [Action = std::move(Action), Tries]() mutable {
        if (QWidget *w = QApplication::activeModalWidget()) {
            Action(w);
            return;
        }
        if (Tries > 0)
            WhenModal(std::move(Action), Tries - 1);
    });
}

template <class T> T *Modal(QWidget *W) { return dynamic_cast<T *>(W); }
