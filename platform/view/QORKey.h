#pragma once

// The keys a host hands to a view's OnKey, whatever its window system calls
// them: the arrows move the keyboard focus, Enter acts on it as a click
// would, Plus and Minus show more or fewer of its surroundings, Escape
// lets it go.
namespace QORKey {
// The keys, in the order above.
enum Key : int { KeyUp = 1, KeyDown, KeyLeft, KeyRight, KeyEnter, KeyPlus, KeyMinus, KeyEscape };
}  // namespace QORKey
