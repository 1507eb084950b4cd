#pragma once

namespace pellurix {

// How long the holder of something another workstation waits for (the order-saving lock, a sale being received at
// a till) is looked at before it is asked whether it still lives: every `passoMs`, until the wait reaches
// `limiteMs`.
struct TemposTrava {
    int passoMs = 100; // between two looks
    int limiteMs = 5000; // the wait ends when the counter of steps reaches it (49 looks, about 4.9 s)
};

} // namespace pellurix
