// Compiled only to make a precompiled header that other targets reuse (cmake/corvane.cmake).
