-- A LÖVE program of our own that draws the intro's burst with the game's own
-- pictures, for comparing CPU per frame with the game's window (see main.lua).
function love.conf(t)
    t.window.width, t.window.height = 1136, 640
    t.window.vsync = 1
    t.modules.audio, t.modules.sound, t.modules.joystick, t.modules.physics = false, false, false, false
end
