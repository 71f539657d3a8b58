// The pixel ratio SDL sizes the canvas's drawing buffer by (its window is
// made high-density): the screen's own, so the game is as crisp as the
// screen, but no more than a buffer of twice the design size (2272 x 1280)
// needs. The pictures are drawn for 1136 x 640, so a larger buffer shows no
// more of them and only costs fill rate on every frame. The page may lower
// the budget through Module.maxDrawingPixels.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function() {
    var screen = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var canvas = Module['canvas'];
    var area = canvas ? canvas.clientWidth * canvas.clientHeight : 0;
    var budget = Module['maxDrawingPixels'] || 2272 * 1280;
    if (!(area > 0)) return screen;
    return Math.max(1, Math.min(screen, Math.sqrt(budget / area)));
  },
});
