#pragma once
// Control events are plain callbacks whose first argument is the sender, so a
// window can hand one handler to several controls.
#include <QObject>
#include <functional>

namespace mv {

using TNotifyEvent = std::function<void(QObject* sender)>;

inline void Fire(const TNotifyEvent& event, QObject* sender) {
    if (event) event(sender);
}

}  // namespace mv
