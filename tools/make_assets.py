#!/usr/bin/env python3
"""Brickhop asset generator.

Draws every sprite, tile, background, the pixel font, and synthesizes all
sound effects and music loops from code.  Standard library only; output is
deterministic (running it twice gives byte-identical files).

Usage:  python3 tools/make_assets.py [--no-preview]
"""
import os
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from asset_lib import hero, things, tiles, font, preview  # noqa: E402
from asset_lib.canvas import Canvas  # noqa: E402

ROOT = os.path.dirname(HERE)
ASSETS = os.path.join(ROOT, "assets")
PREVIEW_DIR = "/tmp/brickhop_preview"


def _optional(name):
    try:
        return __import__("asset_lib." + name, fromlist=[name])
    except ImportError:
        return None


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def save_sprites(sprites):
    for sid, img in sorted(sprites.items()):
        path = os.path.join(ASSETS, "sprites", sid + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        img.save(path)


def collect_sprites():
    sprites = {}
    sprites.update(hero.all_hero_sprites())
    sprites.update(things.all_things())
    for mod in ("ui", "backgrounds", "looks", "movers", "hazards", "enemies", "meta", "flyers", "checkpoint"):
        m = _optional(mod)
        if m:
            sprites.update(m.all_sprites())
    return sprites


def main():
    make_preview = "--no-preview" not in sys.argv
    sprites = collect_sprites()
    save_sprites(sprites)

    sheet = tiles.build_tileset()
    os.makedirs(os.path.join(ASSETS, "tilesets"), exist_ok=True)
    sheet.save(os.path.join(ASSETS, "tilesets", "tiles.png"))
    write_text(os.path.join(ASSETS, "tilesets", "tiles.tsj"), tiles.tileset_json())

    fimg, fmeta = font.build_font()
    os.makedirs(os.path.join(ASSETS, "fonts"), exist_ok=True)
    fimg.save(os.path.join(ASSETS, "fonts", "pixel.png"))
    write_text(os.path.join(ASSETS, "fonts", "pixel.json"), fmeta)

    audio = _optional("sfx")
    if audio:
        audio.write_all(os.path.join(ASSETS, "sounds"))
    for mod in ("movers", "hazards", "meta", "flyers"):
        m = _optional(mod)
        if m:
            m.write_sounds(os.path.join(ASSETS, "sounds"))
    music = _optional("music")
    if music:
        music.write_all(os.path.join(ASSETS, "music"))

    if make_preview:
        os.makedirs(PREVIEW_DIR, exist_ok=True)
        groups = {}
        for sid, img in sprites.items():
            groups.setdefault(sid.split("/")[0], {})[sid] = img
        for g, items in sorted(groups.items()):
            big = {k: v for k, v in items.items() if v.w > 64}
            small = {k: v for k, v in items.items() if v.w <= 64}
            if small:
                preview.sheet(small, scale=4, cols=12).save(os.path.join(PREVIEW_DIR, g + ".png"))
            for k, v in sorted(big.items()):
                v2 = Canvas(v.w, v.h, (0x8c, 0xc8, 0xf0, 255))
                v2.blit(v, 0, 0)
                v2.scaled(2).save(os.path.join(PREVIEW_DIR, k.replace("/", "_") + ".png"))
        bgc = Canvas(sheet.w, sheet.h, (0x8c, 0xc8, 0xf0, 255))
        bgc.blit(sheet, 0, 0)
        bgc.scaled(4).save(os.path.join(PREVIEW_DIR, "tiles.png"))
        fb = Canvas(fimg.w, fimg.h, (0x22, 0x2c, 0x70, 255))
        fb.blit(fimg, 0, 0)
        fb.scaled(4).save(os.path.join(PREVIEW_DIR, "font.png"))
    print("wrote %d sprites, tileset, font%s" % (len(sprites), "" if audio is None else ", sounds, music"))


if __name__ == "__main__":
    main()
