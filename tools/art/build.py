#!/usr/bin/env python3
"""Writes every Reefshot sprite SVG into assets/sprites/, the sprite catalog, and the app icon.

Usage: python3 tools/art/build.py [--check]
  --check  also rasterises each SVG with rsvg-convert into a temporary folder and fails on errors.

The game build only rasterises the committed SVGs; this script is for whoever edits the art.
"""

import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import backgrounds  # noqa: E402
import bonus  # noqa: E402
import cannon  # noqa: E402
import dialogs  # noqa: E402
import expedition  # noqa: E402
import fish  # noqa: E402
import fx  # noqa: E402
import menu  # noqa: E402
import rewards  # noqa: E402
import shopart  # noqa: E402
import tutorial  # noqa: E402
import ui  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, '..', '..'))
SPRITES = os.path.join(ROOT, 'assets', 'sprites')
NOT_OURS = re.compile(r'^(test_square|coin_icon|sandbox_.*|ad_.*)\.svg$')

# catalog rows: (section, name, svg text, pivot, frames note, use)
ROWS = []


def size_of(svg):
    m = re.search(r'<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)"', svg)
    return int(m.group(1)), int(m.group(2))


def add(section, name, svg, pivot=(0.5, 0.5), frames='', use=''):
    ROWS.append((section, name, svg, pivot, frames, use))


def fmt_pivot(p):
    return '(%.3g, %.3g)' % p


def collect():
    # ---- fish
    order = sorted(fish.SPECS, key=lambda k: fish.SPECS[k][0] * fish.SPECS[k][1])
    for k in order:
        cx, cy, rx, ry = fish.hit_ellipse(k)
        w, h = fish.SPECS[k][0], fish.SPECS[k][1]
        body = 'body ellipse centre (%d, %d) px, radii %d x %d px' % (cx, cy, rx, ry)
        for fr in range(4):
            add('Fish', 'fish_%d_swim_%d' % (k, fr), fish.render(k, fr, False), (0.5, 0.5),
                'swim %d/4' % (fr + 1),
                ('kind %d, %s. Faces right; loop 0-1-2-3 at 8-10 fps. %s.' % (k, fish.SPECIES[k], body))
                if fr == 0 else 'swim cycle frame %d' % fr)
        add('Fish', 'fish_%d_dead' % k, fish.render(k, 0, True), (0.5, 0.5), 'catch',
            'caught: pale flash, %s eyes; show while it flips and spins away%s' % (
                'dizzy spiral' if k == 12 else 'X',
                ' (the DyingObject picture of the marlin)' if k == 13 else ''))
    # ---- cannons
    for lv in range(1, 10):
        bs, bpiv = cannon.cannon_base(lv)
        hs, hpiv = cannon.cannon_head(lv)
        tier = {1: 'bronze', 2: 'bronze', 3: 'bronze', 4: 'silver', 5: 'silver', 6: 'silver', 7: 'gold', 8: 'gold',
                9: 'crystal'}[lv]
        add('Cannon', 'cannon_base_%d' % lv, bs, (0.5, 0.5), '',
            'level %d base (%s). Sits on the bottom edge. Mount point for the head: (%.3g, %.3g) of this sprite '
            '(the socket ring).' % (lv, tier, bpiv[0], bpiv[1]))
        add('Cannon', 'cannon_head_%d' % lv, hs, hpiv, '',
            'level %d head, %d barrel(s), points UP; pivot = hub centre, put it on the base mount point and rotate '
            'by (aim angle - 90). Muzzle at (0.5, 0.02).' % (lv, cannon.LEVELS[lv]['barrels']))
    ls, lpiv = cannon.laser_gun()
    add('Cannon', 'laser_gun', ls, lpiv, '', 'laser gun body, points UP; pivot = hub. Lens (beam start) at (0.5, 0.15).')
    add('Cannon', 'laser_beam', fx.laser_beam(), (0.5, 1.0), 'tiles vertically',
        'beam segment: repeat upwards from the lens (period 256 px); stretch x up to 2.3 while firing')
    add('Cannon', 'laser_circle', fx.laser_circle(), (0.5, 0.5), '', 'glow ring at the lens; scales to 1.6')
    add('Cannon', 'laser_star', fx.laser_star(), (0.5, 0.5), '', 'spinning flare at the lens; scales to 1.6')
    # ---- bullets and nets
    for t, lv in ((1, '1-3'), (2, '4-6'), (3, '7-9')):
        add('Bullets and nets', 'bullet_%d' % t, fx.bullet(t), (0.5, 0.5), '',
            'bullet for cannons %s; points UP (rotate by aim angle - 90), glowing wake below' % lv)
    for t, lv, sc in ((1, '1-3', 0.7), (2, '4-6', 0.9), (3, '7-9', 0.9)):
        S = fx.NET_LOOKS[t]['size']
        add('Bullets and nets', 'net_%d' % t, fx.net(t), (0.5, 0.5), '',
            'net for cannons %s at full bloom (game scale %.1g); rope rim radius %d px' % (lv, sc, S * 0.44))
    # ---- effects and items
    add('Effects', 'bubble', fx.bubble(), (0.5, 0.5), '', 'rising bubble (particles, decoration)')
    add('Effects', 'light_ray', fx.light_ray(), (0.5, 0.0), '', 'soft light shaft; lay a few over the background, '
                                                                 'additive or 40-70% alpha')
    add('Effects', 'sparkle', fx.sparkle(), (0.5, 0.5), '', 'twinkle for coin/star particles and bonus fish')
    add('Effects', 'coin', fx.coin(0), (0.5, 0.5), '', 'flying gold coin (same as coin_0)')
    for i in range(4):
        add('Effects', 'coin_%d' % i, fx.coin(i), (0.5, 0.5), 'spin %d/4' % (i + 1),
            'spinning coin: face, turning, edge, back (loop 0-1-2-3 at ~12 fps)' if i == 0 else 'spin frame %d' % i)
    add('Effects', 'shell_icon', fx.shell_icon(), (0.5, 0.5), '', 'second currency (shells): icon for HUD, shop, rewards')
    add('Effects', 'stun_effect', fx.stun_effect(0), (0.5, 0.5), 'flicker 1/2',
        'electric ring over a stunned fish; scale to the fish (220 px fits a 2-unit fish); alternate with stun_effect_1')
    add('Effects', 'stun_effect_1', fx.stun_effect(1), (0.5, 0.5), 'flicker 2/2', 'second crackle of the stun ring')
    add('Effects', 'bait', fx.bait(), (0.5, 0.5), '', 'fishing bait item (button icon and the bait in the water)')
    add('Effects', 'bomb', fx.bomb(), (0.5, 0.5), '', 'fire bomb item (button icon)')
    add('Effects', 'shock_gun', fx.shock_gun(), (0.5, 0.5), '', 'electric shock item (button icon)')
    for i in range(4):
        add('Effects', 'explosion_%d' % i, fx.explosion(i), (0.5, 0.5), 'blast %d/4' % (i + 1),
            ['flash', 'fireball', 'burst with shock ring', 'smoke and bubbles'][i] +
            ('; play 0-3 over 0.3 s (the bomb effect)' if i == 0 else ''))
    add('Effects', 'blast_ring', fx.blast_ring(), (0.5, 0.5), '',
        "the bomb's shock wave: grows from the centre to the bomb's circle and fades")
    for kind in ('bomb', 'bait', 'shock'):
        add('Effects', 'item_range_%s' % kind, fx.item_range(kind), (0.5, 0.5), '',
            "the circle a dragged %s covers; scale it to the effect's radius" % kind)
    for i in range(2):
        add('Effects', 'shock_field_%d' % i, fx.shock_field(i), (0.5, 0.5), 'flicker %d/2' % (i + 1),
            "the shock gun's discharge filling its circle; alternate the two")
    # ---- backgrounds
    names = ['coral reef', 'kelp forest', 'sunken ship', 'deep trench with glow']
    for i, fn in enumerate(backgrounds.BACKGROUNDS):
        add('Backgrounds', 'background_%d' % i, fn(), (0.5, 0.5), '',
            'wave background %d: %s. Full screen; floor at the bottom, calm middle, cannon spot kept plain' % (i, names[i]))
    # ---- HUD
    add('HUD', 'hud_gold_panel', ui.hud_currency_panel('gold'), (0.5, 0.5), '',
        'gold counter; coin in the left socket; number area x 96-320, y 14-74')
    add('HUD', 'hud_shell_panel', ui.hud_currency_panel('shell'), (0.5, 0.5), '',
        'shell counter; shell in the left socket; number area x 96-320, y 14-74')
    tx, ty, tw, th = ui.BAR_TROUGH
    for kind, what in (('level', 'level progress (BlueLayer)'), ('power', 'laser power (EnergyBar)')):
        add('HUD', 'hud_%s_bar_frame' % kind, ui.hud_bar_frame(kind), (0.5, 0.5), '',
            '%s bar frame; badge at (36, 36) r 33%s; trough x %d, y %d, %d x %d'
            % (what, ' (the level number goes on the star)' if kind == 'level' else '', tx, ty, tw, th))
        add('HUD', 'hud_%s_bar_fill' % kind, ui.hud_bar_fill(kind), (0.0, 0.5), 'horizontal fill',
            'fill image for the trough: place its left edge at frame x %d, y %d; fill amount 0-1 left to right'
            % (tx + 3, ty + 3))
    add('HUD', 'hud_clock', ui.hud_clock(), (0.5, 0.5), '', 'stage clock icon (time text goes beside it)')
    buttons = [
        ('button_shop', ui.round_button(120, 'green', ui.icon_bag), 'opens the shop'),
        ('button_missions', ui.round_button(120, 'blue', ui.icon_scroll), 'opens the missions'),
        ('button_vip', ui.round_button(120, 'purple', ui.icon_crown), 'opens the VIP rewards'),
        ('button_pause', ui.round_button(120, 'blue', ui.icon_pause), 'pause menu'),
        ('button_sound_on', ui.round_button(120, 'teal', ui.icon_sound_on), 'SoundSprites[0]: sound on'),
        ('button_sound_on_pressed', ui.round_button(120, 'teal', ui.icon_sound_on, True), 'SoundSprites[1]'),
        ('button_sound_off', ui.round_button(120, 'gray', ui.icon_sound_off), 'SoundSprites[2]: sound off'),
        ('button_sound_off_pressed', ui.round_button(120, 'gray', ui.icon_sound_off, True), 'SoundSprites[3]'),
        ('button_language_en', ui.flag_button(120, 'en'), 'LanguageSprite[0]: English'),
        ('button_language_vi', ui.flag_button(120, 'vi'), 'LanguageSprite[1]: Vietnamese'),
        ('button_prev', ui.round_button(96, 'orange', ui.icon_arrow('prev')), 'previous cannon'),
        ('button_next', ui.round_button(96, 'orange', ui.icon_arrow('next')), 'next cannon'),
        ('button_plus', ui.round_button(64, 'green', ui.icon_plus), 'small plus (buy more) next to the counters'),
        ('button_close', ui.round_button(96, 'red', ui.icon_close), 'closes a panel (top-right corner)'),
    ]
    for name, svg, use in buttons:
        add('Buttons', name, svg, (0.5, 0.5), '', 'round button: ' + use)
    for name, svg, use in (
            ('button_wide_green', ui.wide_button('green'), 'ClickSprites[0]: confirm / buy'),
            ('button_wide_green_pressed', ui.wide_button('green', True), 'ClickSprites[1]: pressed look'),
            ('button_wide_gray', ui.wide_button('gray'), 'ClickSprites[2]: disabled (too little gold, max level)'),
            ('button_wide_orange', ui.wide_button('orange'), 'secondary action (watch video, claim)'),
            ('button_wide_blue', ui.wide_button('blue'), 'neutral action (OK, back to game)')):
        add('Buttons', name, svg, (0.5, 0.5), '', 'wide button, label area x 30-330, y 8-92: ' + use)
    add('Panels', 'panel_large', ui.panel_large(), (0.5, 0.5), '',
        'shop / pause / missions panel; title on the ribbon (x 250-850, y 20-100); content x 40-1060, y 130-720')
    add('Panels', 'panel_small', ui.panel_small(), (0.5, 0.5), '',
        'dialog; title on the ribbon (x 160-600, y 14-84); content x 40-720, y 110-450')
    add('Panels', 'shadow', ui.shadow(), (0.5, 0.5), '', 'dimming layer: stretch over the screen (black, 60%)')
    add('Panels', 'item_slot', ui.item_slot(), (0.5, 0.5), '',
        'item button holder; item icon centred; count badge centre (112, 112) r 22')
    add('Panels', 'shop_tabs_weapons', shopart.shop_tabs(0), (0.5, 0.5), '',
        'shop tab strip, weapons tab raised (TabSprites[1]); captions over x 20-300 and 340-620, y 20-90')
    add('Panels', 'shop_tabs_items', shopart.shop_tabs(1), (0.5, 0.5), '',
        'shop tab strip, items tab raised (TabSprites[2]); same caption areas')
    add('Panels', 'shop_card', shopart.shop_card(False), (0.5, 0.5), '',
        'shop item card; picture centre (110, 92); count strip x 30-190, y 176-214')
    add('Panels', 'shop_card_selected', shopart.shop_card(True), (0.5, 0.5), '',
        'the selected shop item card (glow and gold rim); same areas as shop_card')
    add('Panels', 'coin_regen', shopart.coin_regen(), (0.5, 0.5), '',
        'shop picture of a coin-regeneration step (coins and a rising arrow)')
    add('Panels', 'icon_video', shopart.icon_video(), (0.5, 0.5), '', 'rewarded advertisement mark on a button')
    add('Panels', 'mission_row', shopart.mission_row(), (0.5, 0.5), '',
        'missions panel row; task picture centre (76, 64) r 44; label x 150-560, progress x 580-840, y 30-110')
    add('Panels', 'wave_banner', ui.wave_banner(), (0.5, 0.5), '', 'wave announcement; text on the ribbon x 160-840, y 50-150')
    add('Panels', 'level_up_burst', ui.level_up_burst(), (0.5, 0.5), '', 'level-up flash: spin slowly and fade')
    dialogs.rows(add)
    menu.add_rows(add)
    tutorial.add_rows(add)
    # ---- bonus rounds
    add('Bonus rounds', 'chest_closed', bonus.chest('closed'), (0.5, 0.5), '', 'treasure chest, shut (while shuffled and picked)')
    add('Bonus rounds', 'chest_open', bonus.chest('open'), (0.5, 0.5), '', 'treasure chest, open with coins (a small prize)')
    add('Bonus rounds', 'chest_open_best', bonus.chest('best'), (0.5, 0.5), '', 'treasure chest, open with heaped gold and gems (the best)')
    add('Bonus rounds', 'chest_glow', bonus.rays(560, 16, ('#ffffff', '#ffe27a'), ('#fff6b8', '#ffb020')), (0.5, 0.5), '',
        'glow behind an opened chest; turn it slowly')
    add('Bonus rounds', 'prize_coins_small', bonus.prize_coins(False), (0.5, 0.5), '', 'a small gold prize (coin heap)')
    add('Bonus rounds', 'prize_coins_big', bonus.prize_coins(True), (0.5, 0.5), '', 'a big gold prize (coins and gems)')
    add('Bonus rounds', 'golden_banner', bonus.golden_banner(), (0.5, 0.5), '',
        'golden-time banner; title on the ribbon x 240-1160, y 90-230, subtitle under it')
    add('Bonus rounds', 'golden_clock_panel', bonus.golden_clock_panel(), (0.5, 0.5), '',
        'golden-time count-down plate; "x2" in the left socket (centre 50, 61), mm:ss digits x 110-360')
    add('Bonus rounds', 'golden_rays', bonus.rays(230, 12, ('#ffffff', '#ffe27a'), ('#fff6b8', '#ffb020')), (0.5, 0.5), '',
        'sun rays behind the count-down socket; turns on game time')
    add('Bonus rounds', 'wheel_disc', bonus.wheel_disc(), (0.5, 0.5), '',
        'lucky wheel: five arcs clockwise from the top, 0-104, 104-141, 141-246, 246-346, 346-360 degrees '
        '(100, 300, 150, 200, 400 gold); turns about its centre')
    add('Bonus rounds', 'wheel_rim', bonus.wheel_rim(), (0.5, 0.5), '', 'the wheel\'s gold rim with lights (stays still)')
    add('Bonus rounds', 'wheel_hub', bonus.wheel_hub(), (0.5, 0.5), '', 'the wheel\'s centre cap')
    add('Bonus rounds', 'wheel_pointer', bonus.wheel_pointer(), (0.5, 0.5), '', 'pointer over the top of the wheel, tip down')
    # ---- expedition and the hunter theme
    expedition.collect(add)
    # ---- the wave reward and the VIP screen
    rewards.collect(add)


def write_catalog():
    lines = ['# Sprite catalog', '',
             'Generated by `tools/art/build.py` (do not edit by hand; rerun the script). Every sprite is an SVG in',
             '`assets/sprites/`; the build rasterises it to `build/assets/sprites/NAME.png` at the size listed.',
             '', 'Conventions:',
             '- World sprites are drawn at 108 px per world unit (the default pixels-per-unit), so a 216 px wide',
             '  fish is 2 world units long. HUD and panel sprites are in design pixels (1920x1080 screen).',
             '- Pivot is (x, y) in 0..1 across the image, (0, 0) top-left, y down. Default (0.5, 0.5).',
             '- Fish face RIGHT; the game turns them to their heading. Cannon heads, bullets, laser gun and',
             '  beam point UP: rotate them by (aim angle - 90) degrees.',
             '- Swim cycles: `fish_K_swim_0..3` loop at 8-10 fps; `fish_K_dead` is the catch frame.',
             '- No text is baked into any sprite; areas for labels are given in design pixels of the sprite.',
             '- Owned elsewhere (not listed): test_square.svg, coin_icon.svg, sandbox_*.svg, ad_*.svg.', '']
    section = None
    for sec, name, svg, pivot, frames, use in ROWS:
        if sec != section:
            section = sec
            lines += ['', '## ' + sec, '', '| Sprite | Size (px) | Pivot | Frames | Use |', '|---|---|---|---|---|']
        w, h = size_of(svg)
        lines.append('| `%s` | %dx%d | %s | %s | %s |' % (name, w, h, fmt_pivot(pivot), frames, use))
    lines += ['', '## Fish kinds at a glance', '',
              '| Kind | Look | Size (px) | World size (units) |', '|---|---|---|---|']
    for k in sorted(fish.SPECS):
        w, h = fish.SPECS[k][0], fish.SPECS[k][1]
        lines.append('| %d | %s | %dx%d | %.2f x %.2f |' % (k, fish.SPECIES[k], w, h, w / 108.0, h / 108.0))
    lines += ['', 'Fish swimming leftwards: the game turns a fish to its heading, which shows it upside down',
              'when it heads left. For the mermaid, turtle and shark it reads better to mirror the sprite',
              'vertically (scale y = -1) whenever the heading is between 90 and 270 degrees.']
    lines += ['', '## Cannon assembly', '',
              'Base at the bottom centre of the screen (its bottom edge on the screen edge). Put the head so that',
              "its pivot lands on the base's mount point; the head turns, the base does not. Bullets start at the",
              'muzzle: (0.5, 0.02) of the head image, i.e. about (head height x (pivot y - 0.02)) px above the pivot.',
              '', '| Level | Base size | Mount point | Head size | Head pivot | Barrels | Finish |',
              '|---|---|---|---|---|---|---|']
    for lv in range(1, 10):
        bs, bp = cannon.cannon_base(lv)
        hs, hp = cannon.cannon_head(lv)
        L = cannon.LEVELS[lv]
        lines.append('| %d | %dx%d | %s | %dx%d | %s | %d | %s%s |' % (
            lv, *size_of(bs), fmt_pivot(bp), *size_of(hs), fmt_pivot(hp), L['barrels'], L['metal'],
            ' + jewels' if L['gem'] else ''))
    lines += ['', '## Suggested screen layout (design px, sprite centres)', '',
              '- Gold panel (200, 60), shell panel (560, 60), level bar (1000, 55), clock (1340, 60);',
              '  round buttons shop, missions, VIP, pause at y 70 from x 1480 in 120 px steps (scale 0.85).',
              '- Cannon base centred at x 960 on the bottom edge; prev/next buttons at (800, 1020) and (1120, 1020);',
              '  power bar at (1380, 1040).',
              '- Item slots down the left edge at x 80, y 420 / 570 / 720, item icon at 0.8 scale inside.',
              '- Nets: net_1 is shown at scale 0.7, net_2 and net_3 at 0.9 (their full bloom).', '']
    with open(os.path.join(SPRITES, 'CATALOG.md'), 'w') as fh:
        fh.write('\n'.join(lines))


DESKTOP = """[Desktop Entry]
Type=Application
Name=Reefshot
Comment=Underwater fish-shooting arcade game
Exec=reefshot
Icon=reefshot
Terminal=false
Categories=Game;ArcadeGame;
"""


def main():
    check = '--check' in sys.argv
    collect()
    os.makedirs(SPRITES, exist_ok=True)
    names = set()
    for sec, name, svg, pivot, frames, use in ROWS:
        assert name not in names, name
        assert not NOT_OURS.match(name + '.svg'), name
        names.add(name)
        with open(os.path.join(SPRITES, name + '.svg'), 'w') as fh:
            fh.write(svg)
    # point out stale files rather than deleting them (someone may have added one on purpose)
    for fn in sorted(os.listdir(SPRITES)):
        if fn.endswith('.svg') and not NOT_OURS.match(fn) and fn[:-4] not in names:
            print('note: %s is not produced by this script' % fn)
    write_catalog()
    os.makedirs(os.path.join(ROOT, 'assets', 'icons'), exist_ok=True)
    with open(os.path.join(ROOT, 'assets', 'icons', 'reefshot.svg'), 'w') as fh:
        fh.write(ui.app_icon())
    with open(os.path.join(ROOT, 'assets', 'reefshot.desktop'), 'w') as fh:
        fh.write(DESKTOP)
    print('wrote %d sprites' % len(names))
    if check:
        tmp = tempfile.mkdtemp()
        bad = 0
        for name in sorted(names) + ['../icons/reefshot']:
            src = os.path.join(SPRITES, name + '.svg')
            r = subprocess.run(['rsvg-convert', '-o', os.path.join(tmp, os.path.basename(name) + '.png'), src],
                               capture_output=True, text=True)
            if r.returncode != 0 or r.stderr.strip():
                bad += 1
                print('FAIL', name, r.stderr.strip())
        print('checked, %d problems' % bad)
        sys.exit(1 if bad else 0)


if __name__ == '__main__':
    main()
