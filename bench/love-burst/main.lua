-- The intro's burst drawn by LÖVE: the intro's background, then from 1.83 s
-- four bursts of twenty paper pieces 0.096 s apart, each tinted, scaled and
-- turning to 1500 degrees while it jumps to a random point over 1.5 s.
-- Usage: love bench/love-burst ASSETS FRAMES  (quits after FRAMES frames)
local assets, frames = arg[2], tonumber(arg[3]) or 200
local bg, zhi, pieces, frame, clock, bursts = nil, {}, {}, 0, 0, 0
local due = nil  -- capped at 60 frames per second, as the game's window

local function picture(name)
    local f = assert(io.open(assets .. "/res/Loading/" .. name, "rb"))
    local data = love.filesystem.newFileData(f:read("*a"), name)
    f:close()
    return love.graphics.newImage(data)
end

function love.load()
    bg = picture("bg.png")
    for k = 1, 4 do zhi[k] = picture("Zhi" .. k .. ".png") end
end

local function burst()
    for _ = 1, 20 do
        table.insert(pieces, {image = zhi[love.math.random(4)], t = 0,
            r = love.math.random(120, 249) / 255, g = love.math.random(120, 249) / 255, b = love.math.random(120, 219) / 255,
            scale = love.math.random(4, 8) / 10, height = love.math.random(200, 299),
            x = love.math.random(200, 899), y = 640 - love.math.random(70, 269)})
    end
end

function love.update(dt)
    local now = love.timer.getTime()
    due = (due or now) + 1 / 60
    if due > now then love.timer.sleep(due - now) else due = now end
    frame, clock = frame + 1, clock + dt
    if frame >= frames then love.event.quit() end
    while bursts < 4 and clock >= 1.833 + bursts * 0.096 do bursts = bursts + 1; burst() end
    for i = #pieces, 1, -1 do
        local p = pieces[i]
        p.t = p.t + dt
        if p.t >= 1.5 then table.remove(pieces, i) end
    end
end

function love.draw()
    love.graphics.setColor(1, 1, 1, 1)
    love.graphics.draw(bg, 0, 0)
    for _, p in ipairs(pieces) do
        local s = p.t / 1.5
        local e = -(math.cos(math.pi * s) - 1) / 2
        local x = 568 + (p.x - 568) * e
        local y = 300 + (p.y - 300) * e - p.height * 4 * e * (1 - e)
        love.graphics.setColor(p.r, p.g, p.b, 1)
        local w, h = p.image:getDimensions()
        love.graphics.draw(p.image, x, y, math.rad(1500 * s), p.scale, p.scale, w / 2, h / 2)
    end
end
