#!/usr/bin/python3
"""Draw every picture the application loads from ":/Img/".

    make_images.py OUTDIR   write all pictures into OUTDIR (created if missing)
    make_images.py --list   print the picture names, one per line

Nothing is copied from anywhere: each picture is generated from the MANIFEST
table below by a small set of drawing functions, all sharing one dark-blue
palette so the windows, buttons and icons look like one design.

Names are the exact resource names the forms ask for, odd spellings, blanks
and upper-case endings included; renaming one breaks the picture silently at
run time.  Sizes follow the size at which the forms show each picture, so
border images are stretched as little as possible.

Only the standard library and PIL (Debian's python3-pil) are used; PIL is
imported lazily so that "--list" also works for a bare interpreter (the build
asks for the list at configure time).  Shapes are drawn at four times the
final size and scaled down, which gives smooth edges without any font or
vector library.  Output is deterministic.
"""

import math
import os
import random
import sys

# ---------------------------------------------------------------- palette

NAVY0 = (11, 30, 63)       # deepest background
NAVY1 = (19, 48, 95)       # panels
NAVY2 = (29, 79, 145)      # raised surfaces, borders
ACCENT = (61, 139, 253)    # primary accent
CYAN = (82, 220, 255)      # highlight (matches the forms' #52DCFF text)
LIGHT = (144, 204, 255)    # light text / icon colour (#90CCFF)
DIM = (48, 112, 178)       # resting icons next to rgb(28, 99, 164) text
BUTTON_BLUE = (32, 142, 227)  # icons next to rgb(32, 142, 227) text
WHITE = (255, 255, 255)
DANGER = (229, 72, 77)
ROW = (16, 42, 85)         # opaque row fill; the greyed tick box (a JPEG) sits on it

SS = 4  # supersampling factor for anti-aliased shapes

# ---------------------------------------------------------------- manifest
#
# (name, width, height, kind, options).  "kind" selects a drawing function in
# KINDS; options are passed to it as keyword arguments.

MANIFEST = [
    # Window and page backgrounds
    ("BackgroudImage.jpg", 1016, 626, "window", {"header": True}),
    ("initWidgetBackaget.png", 632, 405, "window", {}),
    ("newGroundBack.png", 974, 583, "login", {}),
    ("onLineOffMain.png", 974, 583, "window", {"header": True, "card": (560, 140, 880, 380)}),
    ("progressForm.png", 1016, 626, "progress_backdrop", {}),
    ("backWidget.png", 958, 579, "page", {}),
    ("AddProductWidget.png", 961, 544, "page", {"frame": True}),
    ("PromptBoxBackgroud.png", 480, 340, "dialog", {}),
    ("deviceWidget.png", 371, 349, "device_panel", {"hover": False}),
    ("deviceWidgethover.png", 371, 349, "device_panel", {"hover": True}),
    ("VerticalCalibrationbaBackgroudImage.png", 15, 64, "scroll_track", {}),

    # Button faces
    ("btnnormal.png", 106, 40, "button", {"state": "normal"}),
    ("btnhover.png", 106, 40, "button", {"state": "hover"}),
    ("Disablebutton.png", 106, 40, "button", {"state": "disabled"}),
    ("normalButton01.png", 161, 30, "outline_button", {"hover": False}),
    ("hoverButton01.png", 161, 30, "outline_button", {"hover": True}),
    ("RefreshModelListBackgroudImage.png", 201, 61, "big_button", {"hover": False}),
    ("EnterRefreshModelListBackgroudImage.png", 201, 61, "big_button", {"hover": True}),
    ("LoginCan.png", 300, 44, "pill_button", {"state": "normal"}),
    ("LoginBtnHos.png", 300, 44, "pill_button", {"state": "hover"}),
    ("LoginCanNot.png", 300, 44, "pill_button", {"state": "disabled"}),
    ("findBtn.png", 80, 32, "button", {"state": "primary"}),
    ("findHover.png", 80, 32, "button", {"state": "hover"}),
    ("productNormal.png", 320, 240, "device_card", {"hover": False}),
    ("productPhotoHover.png", 320, 240, "device_card", {"hover": True}),

    # Tab faces
    ("NoenterBtn.png", 121, 41, "tab", {"selected": False}),
    ("enterBtn.png", 121, 41, "tab", {"selected": True}),

    # List rows
    ("NormalFirmwarelist.png", 341, 31, "row", {"state": "plain"}),
    ("NormalImport_modellistbox.png", 396, 30, "row", {"state": "free"}),
    ("NormalReplaceModelNameModelListBox1.png", 396, 30, "row", {"state": "assigned"}),
    ("ReplaceModelEnterModelListBox.png", 396, 30, "row", {"state": "selected"}),

    # Check box indicators
    ("AllCheck.png", 20, 20, "check", {"state": "off"}),
    ("EnterCheck.png", 20, 20, "check", {"state": "hover"}),
    ("DisCheck.png", 20, 20, "check", {"state": "on"}),
    ("DisCheck.jpg", 20, 20, "check", {"state": "greyed"}),

    # Page buttons of the main window (no text, so the face carries the meaning)
    ("HomeWidgetNo.png", 80, 56, "nav", {"glyph": "home", "on": False}),
    ("HomeWidget.png", 80, 56, "nav", {"glyph": "home", "on": True}),
    ("DevicesWidgetNo.png", 80, 56, "nav", {"glyph": "transmitter", "on": False}),
    ("DevicesWidget.png", 80, 56, "nav", {"glyph": "transmitter", "on": True}),
    ("RepairWidgetNo.png", 80, 56, "nav", {"glyph": "wrench", "on": False}),
    ("RepairWidget.png", 80, 56, "nav", {"glyph": "wrench", "on": True}),
    ("FAQuestionWidgetNo.png", 80, 56, "nav", {"glyph": "question", "on": False}),
    ("FAQuestionWidget.png", 80, 56, "nav", {"glyph": "question", "on": True}),
    ("ProdectWidgetNo.png", 80, 56, "nav", {"glyph": "chat", "on": False}),
    ("ProdectWidget.png", 80, 56, "nav", {"glyph": "chat", "on": True}),

    # Window controls
    ("miniunselect.png", 30, 30, "window_button", {"glyph": "minimise", "hover": False}),
    ("miniselect.png", 30, 30, "window_button", {"glyph": "minimise", "hover": True}),
    ("canselunselect.png", 30, 30, "window_button", {"glyph": "close", "hover": False}),
    ("canselselect .png", 30, 30, "window_button", {"glyph": "close", "hover": True, "danger": True}),
    ("XM.png", 32, 32, "window_button", {"glyph": "minimise", "hover": False}),
    ("XA.png", 32, 32, "window_button", {"glyph": "minimise", "hover": True}),
    ("DM.png", 32, 32, "window_button", {"glyph": "maximise", "hover": False}),
    ("DA.png", 32, 32, "window_button", {"glyph": "maximise", "hover": True}),
    ("ZM.png", 32, 32, "window_button", {"glyph": "restore", "hover": False}),
    ("ZA.png", 32, 32, "window_button", {"glyph": "restore", "hover": True}),
    ("GM.png", 32, 32, "window_button", {"glyph": "close", "hover": False}),
    ("GA.png", 32, 32, "window_button", {"glyph": "close", "hover": True, "danger": True}),

    # Icons; the colour matches the text colour of the button that carries them
    ("personMain.png", 23, 19, "icon", {"glyph": "user", "colour": DIM}),
    ("personMainMouse.png", 23, 19, "icon", {"glyph": "user", "colour": WHITE}),
    ("user.png", 24, 24, "icon", {"glyph": "user", "colour": LIGHT}),
    ("changePwd.png", 24, 24, "icon", {"glyph": "lock", "colour": LIGHT}),
    ("RefreshModelListIcon.png", 23, 19, "icon", {"glyph": "refresh", "colour": LIGHT}),
    ("NormalModelfileloadingButtonIcon.png", 26, 20, "icon", {"glyph": "folder", "colour": LIGHT}),
    ("fileICO.png", 20, 20, "icon", {"glyph": "download", "colour": LIGHT}),
    ("fileICOhover.png", 20, 20, "icon", {"glyph": "download", "colour": WHITE}),
    ("PdfIcon.png", 20, 20, "icon", {"glyph": "pdf", "colour": LIGHT}),
    ("NormalAdd.png", 14, 14, "icon", {"glyph": "plus", "colour": BUTTON_BLUE}),
    ("EnterModelLIst fileloadingIcon.png", 14, 14, "icon", {"glyph": "plus", "colour": WHITE}),
    ("NormalDelete.png", 14, 14, "icon", {"glyph": "cross", "colour": BUTTON_BLUE}),
    ("EnterDelete.png", 14, 14, "icon", {"glyph": "cross", "colour": WHITE}),
    ("Up.png", 20, 21, "icon", {"glyph": "arrow_up", "colour": LIGHT}),
    ("EnterUp.png", 20, 21, "icon", {"glyph": "arrow_up", "colour": WHITE}),
    ("disdown.png", 20, 21, "icon", {"glyph": "arrow_down", "colour": LIGHT}),
    ("EnterDown.png", 20, 21, "icon", {"glyph": "arrow_down", "colour": WHITE}),
    ("comboArrow.png", 12, 8, "icon", {"glyph": "triangle_down", "colour": WHITE}),
    ("updateListEnter.png", 21, 22, "icon", {"glyph": "firmware", "colour": DIM}),
    ("updateListHover.png", 21, 22, "icon", {"glyph": "firmware", "colour": CYAN}),
    ("modelOutputEnter.png", 21, 22, "icon", {"glyph": "export", "colour": DIM}),
    ("modelOutputHover.png", 21, 22, "icon", {"glyph": "export", "colour": CYAN}),
    ("modelInputEnter.png", 21, 22, "icon", {"glyph": "import", "colour": DIM}),
    ("modelInputHover.png", 21, 22, "icon", {"glyph": "import", "colour": CYAN}),
    ("repairWidgetEnter.png", 21, 23, "icon", {"glyph": "wrench", "colour": DIM}),
    ("repairWidgetHover.png", 21, 23, "icon", {"glyph": "wrench", "colour": CYAN}),
    ("selectWidgetEnter.png", 21, 22, "icon", {"glyph": "search", "colour": DIM}),
    ("selectWidgetHover.png", 21, 22, "icon", {"glyph": "search", "colour": CYAN}),
    ("delete.png", 16, 16, "icon", {"glyph": "cross_circle", "colour": LIGHT}),
    ("fileQS.png", 22, 22, "icon", {"glyph": "paperclip", "colour": LIGHT}),

    # Player buttons of the help viewers (play, pause, leave)
    ("startNormal.png", 41, 40, "media_button", {"glyph": "play", "hover": False}),
    ("startHover.png", 41, 40, "media_button", {"glyph": "play", "hover": True}),
    ("stopNormal.png", 41, 40, "media_button", {"glyph": "pause", "hover": False}),
    ("stopHover.png", 41, 40, "media_button", {"glyph": "pause", "hover": True}),
    ("breakNormal.png", 41, 40, "media_button", {"glyph": "leave", "hover": False}),
    ("breakHover.png", 41, 40, "media_button", {"glyph": "leave", "hover": True}),

    # Slideshow arrows and the heading rules of the notice area
    ("leftNormal.png", 30, 56, "slide_arrow", {"right": False, "hover": False}),
    ("leftHover.png", 30, 56, "slide_arrow", {"right": False, "hover": True}),
    ("rightNormal.png", 30, 56, "slide_arrow", {"right": True, "hover": False}),
    ("rightHover.png", 30, 56, "slide_arrow", {"right": True, "hover": True}),
    ("leftLine.png", 180, 8, "rule", {"towards_right": True}),
    ("rightLine.png", 180, 8, "rule", {"towards_right": False}),

    # Language pictures, contact code, repair steps, wait animation
    ("chinese.png", 201, 141, "language", {"mark": "zh"}),
    ("english.png", 201, 141, "language", {"mark": "en"}),
    ("code.png", 161, 151, "contact_code", {}),
    ("reportPicture.png", 701, 18, "steps", {"count": 6}),
    ("lastPhono.gif", 113, 113, "spinner", {"frames": 12}),
]

# ---------------------------------------------------------------- helpers

Image = ImageDraw = ImageFont = ImageOps = None


def load_pil():
    global Image, ImageDraw, ImageFont, ImageOps
    try:
        from PIL import Image as _i, ImageDraw as _d, ImageFont as _f, ImageOps as _o
    except ImportError:
        sys.exit("make_images.py: PIL is missing (apt-get install python3-pil)")
    Image, ImageDraw, ImageFont, ImageOps = _i, _d, _f, _o


FONT_FILES = (
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
)


def font(size):
    for path in FONT_FILES:
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


def vgradient(w, h, top, bottom):
    """RGBA image fading from `top` to `bottom` (colours may carry alpha)."""
    mask = Image.linear_gradient("L").resize((w, h), Image.BILINEAR)
    return Image.composite(Image.new("RGBA", (w, h), rgba(*_split(bottom))),
                           Image.new("RGBA", (w, h), rgba(*_split(top))), mask)


def hgradient(w, h, left, right):
    return vgradient(h, w, left, right).transpose(Image.ROTATE_90).transpose(Image.FLIP_TOP_BOTTOM)


def _split(c):
    return (c[:3], c[3]) if len(c) == 4 else (c, 255)


def glow(img, cx, cy, rx, ry, colour, strength):
    """Soft elliptic light spot blended onto img."""
    spot = ImageOps.invert(Image.radial_gradient("L")).resize((2 * rx, 2 * ry), Image.BILINEAR)
    spot = spot.point(lambda v: round(strength * 255 * (v / 255) ** 2))
    alpha = Image.new("L", img.size, 0)
    alpha.paste(spot, (cx - rx, cy - ry))
    layer = Image.new("RGBA", img.size, rgba(colour))
    layer.putalpha(alpha)
    img.alpha_composite(layer)


def dot_grid(img, step, colour, alpha, top=0):
    d = ImageDraw.Draw(img, "RGBA")
    for y in range(top + step // 2, img.height, step):
        for x in range(step // 2, img.width, step):
            d.point((x, y), fill=rgba(colour, alpha))


class Canvas:
    """A supersampled RGBA drawing surface; `finish()` scales it to size."""

    def __init__(self, w, h, ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))

    def layer(self):
        return Layer(self)

    def finish(self):
        if self.ss == 1:
            return self.img
        return self.img.resize((self.w, self.h), Image.LANCZOS)


class Layer:
    """Shapes drawn on their own transparent layer, then composited, so that
    translucent fills blend instead of replacing what is below."""

    def __init__(self, canvas):
        self.c = canvas
        self.img = Image.new("RGBA", canvas.img.size, (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.c.img.alpha_composite(self.img)

    def s(self, v):
        return v * self.c.ss

    def rrect(self, x0, y0, x1, y1, r, fill=None, outline=None, width=1):
        s = self.s
        self.d.rounded_rectangle((s(x0), s(y0), s(x1) - 1, s(y1) - 1), radius=s(r),
                                 fill=fill, outline=outline, width=round(s(width)) if outline else 0)

    def fill_gradient(self, x0, y0, x1, y1, r, top, bottom):
        """Rounded rectangle filled with a vertical gradient."""
        s = self.s
        w, h = s(x1 - x0), s(y1 - y0)
        grad = vgradient(w, h, top, bottom)
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=s(r), fill=255)
        alpha = Image.composite(grad.getchannel("A"), mask, mask)
        grad.putalpha(alpha)
        self.img.alpha_composite(grad, (s(x0), s(y0)))

    def line(self, pts, colour, width):
        s = self.s
        pts = [(s(x), s(y)) for x, y in pts]
        self.d.line(pts, fill=colour, width=round(s(width)))


class Pen:
    """Strokes and fills in unit coordinates of a square box: (0, 0) is the
    top left and (1, 1) the bottom right of the glyph's square."""

    def __init__(self, draw, box, colour, stroke):
        x0, y0, x1, y1 = box
        self.d, self.x0, self.y0 = draw, x0, y0
        self.size = min(x1 - x0, y1 - y0)
        self.colour = colour
        self.w = max(1, round(stroke * self.size))

    def p(self, u, v):
        return (self.x0 + u * self.size, self.y0 + v * self.size)

    def line(self, *pts, width=None, colour=None):
        w = self.w if width is None else max(1, round(width * self.size))
        c = colour or self.colour
        xy = [self.p(*q) for q in pts]
        self.d.line(xy, fill=c, width=w, joint="curve")
        for x, y in (xy[0], xy[-1]):
            self.d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=c)

    def poly(self, *pts, colour=None):
        self.d.polygon([self.p(*q) for q in pts], fill=colour or self.colour)

    def circle(self, u, v, r, fill=False, colour=None, width=None):
        x, y = self.p(u, v)
        r *= self.size
        c = colour or self.colour
        if fill:
            self.d.ellipse((x - r, y - r, x + r, y + r), fill=c)
        else:
            w = self.w if width is None else max(1, round(width * self.size))
            self.d.ellipse((x - r, y - r, x + r, y + r), outline=c, width=w)

    def arc(self, u, v, r, start, end, width=None):
        x, y = self.p(u, v)
        r *= self.size
        w = self.w if width is None else max(1, round(width * self.size))
        self.d.arc((x - r, y - r, x + r, y + r), start, end, fill=self.colour, width=w)

    def rrect(self, u0, v0, u1, v1, r, fill=False, colour=None):
        (x0, y0), (x1, y1) = self.p(u0, v0), self.p(u1, v1)
        c = colour or self.colour
        if fill:
            self.d.rounded_rectangle((x0, y0, x1, y1), radius=r * self.size, fill=c)
        else:
            self.d.rounded_rectangle((x0, y0, x1, y1), radius=r * self.size, outline=c, width=self.w)


# ---------------------------------------------------------------- glyphs
#
# Each glyph draws into a Pen; strokes are about one tenth of the box.

def g_home(p):
    p.line((0.12, 0.52), (0.5, 0.16), (0.88, 0.52))
    p.line((0.24, 0.44), (0.24, 0.86), (0.76, 0.86), (0.76, 0.44))
    p.rrect(0.42, 0.6, 0.58, 0.86, 0.04, fill=True)


def g_transmitter(p):
    p.line((0.74, 0.3), (0.84, 0.06))                      # antenna
    p.rrect(0.1, 0.3, 0.9, 0.86, 0.14)                     # body
    p.circle(0.3, 0.6, 0.1)                                # gimbals
    p.circle(0.7, 0.6, 0.1)
    p.circle(0.3, 0.6, 0.035, fill=True)
    p.circle(0.7, 0.6, 0.035, fill=True)
    p.rrect(0.42, 0.4, 0.58, 0.5, 0.02, fill=True)         # screen


def g_wrench(p):
    p.line((0.2, 0.82), (0.6, 0.42), width=0.15)
    p.circle(0.64, 0.36, 0.22, fill=True)
    # Open jaw: cut a slot into the head, pointing up and right.
    hole = (0, 0, 0, 0)
    p.line((0.66, 0.34), (0.9, 0.1), width=0.15, colour=hole)
    p.circle(0.2, 0.82, 0.04, fill=True, colour=hole)


def g_question(p):
    p.circle(0.5, 0.5, 0.4, width=0.08)
    p.arc(0.5, 0.4, 0.14, 180, 400, width=0.1)
    p.line((0.6, 0.48), (0.5, 0.56), (0.5, 0.62), width=0.1)
    p.circle(0.5, 0.75, 0.055, fill=True)


def g_chat(p):
    p.rrect(0.1, 0.16, 0.9, 0.7, 0.14)
    p.poly((0.26, 0.66), (0.46, 0.66), (0.24, 0.88))
    for u in (0.32, 0.5, 0.68):
        p.circle(u, 0.43, 0.055, fill=True)


def g_user(p):
    p.circle(0.5, 0.32, 0.18, fill=True)
    p.d.pieslice((*p.p(0.14, 0.56), *p.p(0.86, 1.2)), 180, 360, fill=p.colour)


def g_lock(p):
    p.arc(0.5, 0.38, 0.2, 180, 360, width=0.1)
    p.line((0.3, 0.38), (0.3, 0.48), width=0.1)
    p.line((0.7, 0.38), (0.7, 0.48), width=0.1)
    p.rrect(0.18, 0.46, 0.82, 0.9, 0.08, fill=True)
    p.circle(0.5, 0.64, 0.06, fill=True, colour=(0, 0, 0, 0))
    p.line((0.5, 0.66), (0.5, 0.76), width=0.06, colour=(0, 0, 0, 0))


def g_refresh(p):
    p.arc(0.5, 0.5, 0.32, 200, 330, width=0.1)
    p.arc(0.5, 0.5, 0.32, 20, 150, width=0.1)
    p.poly((0.86, 0.18), (0.88, 0.48), (0.6, 0.38))
    p.poly((0.14, 0.82), (0.12, 0.52), (0.4, 0.62))


def g_folder(p):
    p.poly((0.06, 0.22), (0.38, 0.22), (0.46, 0.32), (0.86, 0.32), (0.86, 0.46),
           (0.26, 0.46), (0.12, 0.84), (0.06, 0.84))
    p.poly((0.26, 0.5), (0.98, 0.5), (0.84, 0.86), (0.12, 0.86))


def _page(p):
    p.line((0.62, 0.08), (0.2, 0.08), (0.2, 0.92), (0.8, 0.92), (0.8, 0.26), (0.62, 0.08))
    p.line((0.62, 0.08), (0.62, 0.26), (0.8, 0.26), width=0.06)


def g_download(p):
    _page(p)
    p.line((0.5, 0.36), (0.5, 0.72), width=0.09)
    p.line((0.36, 0.58), (0.5, 0.72), (0.64, 0.58), width=0.09)


def g_pdf(p):
    _page(p)
    p.rrect(0.04, 0.46, 0.7, 0.78, 0.06, fill=True, colour=DANGER + (255,))
    p.line((0.14, 0.62), (0.6, 0.62), width=0.07, colour=WHITE + (255,))


def g_plus(p):
    p.line((0.5, 0.12), (0.5, 0.88), width=0.16)
    p.line((0.12, 0.5), (0.88, 0.5), width=0.16)


def g_cross(p):
    p.line((0.18, 0.18), (0.82, 0.82), width=0.16)
    p.line((0.82, 0.18), (0.18, 0.82), width=0.16)


def g_cross_circle(p):
    p.circle(0.5, 0.5, 0.46, fill=True)
    hole = (0, 0, 0, 0)
    p.line((0.33, 0.33), (0.67, 0.67), width=0.12, colour=hole)
    p.line((0.67, 0.33), (0.33, 0.67), width=0.12, colour=hole)


def g_arrow_up(p):
    p.line((0.5, 0.9), (0.5, 0.2), width=0.13)
    p.line((0.18, 0.46), (0.5, 0.14), (0.82, 0.46), width=0.13)


def g_arrow_down(p):
    p.line((0.5, 0.1), (0.5, 0.8), width=0.13)
    p.line((0.18, 0.54), (0.5, 0.86), (0.82, 0.54), width=0.13)


def g_triangle_down(p):
    p.poly((0.0, 0.2), (1.0, 0.2), (0.5, 0.8))


def g_firmware(p):
    p.rrect(0.2, 0.3, 0.8, 0.9, 0.08)
    for u in (0.36, 0.5, 0.64):
        p.line((u, 0.9), (u, 0.98), width=0.06)
    for v in (0.48, 0.72):
        p.line((0.06, v), (0.2, v), width=0.06)
        p.line((0.8, v), (0.94, v), width=0.06)
    p.line((0.5, 0.76), (0.5, 0.04), width=0.1)
    p.line((0.34, 0.2), (0.5, 0.04), (0.66, 0.2), width=0.1)


def _tray(p):
    p.line((0.1, 0.56), (0.1, 0.9), (0.9, 0.9), (0.9, 0.56))


def g_export(p):
    _tray(p)
    p.line((0.5, 0.7), (0.5, 0.08))
    p.line((0.28, 0.3), (0.5, 0.08), (0.72, 0.3))


def g_import(p):
    _tray(p)
    p.line((0.5, 0.06), (0.5, 0.68))
    p.line((0.28, 0.46), (0.5, 0.68), (0.72, 0.46))


def g_search(p):
    p.circle(0.42, 0.42, 0.28, width=0.1)
    p.line((0.62, 0.62), (0.88, 0.88), width=0.14)


def g_paperclip(p):
    w = 0.08
    p.arc(0.5, 0.26, 0.16, 180, 360, width=w)
    p.line((0.34, 0.26), (0.34, 0.72), width=w)
    p.arc(0.44, 0.72, 0.1, 0, 180, width=w)
    p.line((0.54, 0.72), (0.54, 0.34), width=w)
    p.line((0.66, 0.26), (0.66, 0.74), width=w)
    p.arc(0.46, 0.74, 0.2, 0, 180, width=w)
    p.line((0.26, 0.74), (0.26, 0.4), width=w)


def g_minimise(p):
    p.line((0.3, 0.52), (0.7, 0.52), width=0.07)


def g_maximise(p):
    p.rrect(0.3, 0.3, 0.7, 0.7, 0.03)


def g_restore(p):
    p.rrect(0.28, 0.38, 0.62, 0.72, 0.03)
    p.line((0.38, 0.38), (0.38, 0.28), (0.72, 0.28), (0.72, 0.62), (0.62, 0.62))


def g_close(p):
    p.line((0.33, 0.33), (0.67, 0.67), width=0.07)
    p.line((0.67, 0.33), (0.33, 0.67), width=0.07)


def g_play(p):
    p.poly((0.36, 0.24), (0.78, 0.5), (0.36, 0.76))


def g_pause(p):
    p.rrect(0.3, 0.26, 0.44, 0.74, 0.03, fill=True)
    p.rrect(0.56, 0.26, 0.7, 0.74, 0.03, fill=True)


def g_leave(p):
    p.line((0.5, 0.26), (0.26, 0.26), (0.26, 0.74), (0.5, 0.74), width=0.08)
    p.line((0.4, 0.5), (0.78, 0.5), width=0.08)
    p.line((0.64, 0.36), (0.78, 0.5), (0.64, 0.64), width=0.08)


def g_tick(p):
    p.line((0.24, 0.52), (0.43, 0.7), (0.77, 0.3), width=0.13)


GLYPHS = {name[2:]: fn for name, fn in globals().items() if name.startswith("g_")}


def draw_glyph(canvas, glyph, x0, y0, x1, y1, colour, stroke=0.1):
    """Draw a glyph centred in a box given in final pixels."""
    s = canvas.ss
    side = min(x1 - x0, y1 - y0)
    bx, by = (x0 + x1 - side) / 2, (y0 + y1 - side) / 2
    with canvas.layer() as lay:
        pen = Pen(lay.d, (bx * s, by * s, (bx + side) * s, (by + side) * s), rgba(colour), stroke)
        GLYPHS[glyph](pen)


# ---------------------------------------------------------------- kinds

def header_mark(img, x, y, size):
    """Small brand mark (radio waves from a dot) and the product name."""
    c = Canvas(size * 9, size)
    with c.layer() as lay:
        pen = Pen(lay.d, (0, 0, size * SS, size * SS), rgba(CYAN), 0.09)
        pen.circle(0.3, 0.7, 0.09, fill=True)
        for r in (0.28, 0.48, 0.68):
            pen.arc(0.3, 0.7, r, 270, 360)
    mark = c.finish()
    d = ImageDraw.Draw(mark)
    d.text((size + size // 3, size // 2), "TAVLEX", font=font(round(size * 0.62)),
           fill=rgba(WHITE), anchor="lm")
    tw = d.textlength("TAVLEX ", font=font(round(size * 0.62)))
    d.text((size + size // 3 + tw, size // 2), "Assistant", font=font(round(size * 0.62)),
           fill=rgba(LIGHT), anchor="lm")
    img.alpha_composite(mark, (x, y))


def k_window(w, h, header=False, card=None):
    img = vgradient(w, h, NAVY1, NAVY0)
    glow(img, w // 2, 0, w // 2, h // 2, NAVY2, 0.55)
    glow(img, w - w // 8, h, w // 3, h // 3, ACCENT, 0.12)
    dot_grid(img, 24, LIGHT, 9, top=61 if header else 0)
    if header:
        band = vgradient(w, 60, rgba(NAVY0, 235), rgba(NAVY0, 150))
        img.alpha_composite(band)
        # Header rule, brightest in the middle under the page buttons.
        half = w // 2
        img.alpha_composite(hgradient(half, 1, rgba(ACCENT, 0), rgba(ACCENT, 200)), (0, 60))
        img.alpha_composite(hgradient(w - half, 1, rgba(ACCENT, 200), rgba(ACCENT, 0)), (half, 60))
        header_mark(img, 22, 16, 28)
    if card:
        c = Canvas(w, h, 1)
        with c.layer() as lay:
            lay.rrect(*card, 16, fill=rgba(NAVY2, 40))
        img.alpha_composite(c.finish())
    return img


def k_login(w, h):
    img = k_window(w, h)
    # Left: concentric signal rings behind the language picture.
    c = Canvas(w, h, 2)
    with c.layer() as lay:
        pen = Pen(lay.d, (0, 0, w * 2, w * 2), rgba(ACCENT, 40), 0.002)
        for i, r in enumerate((0.12, 0.2, 0.28, 0.36)):
            pen.colour = rgba(ACCENT, 70 - i * 14)
            pen.arc(0.24, 0.34, r, 200, 340)
    img.alpha_composite(c.finish())
    glow(img, w // 4, h // 2, w // 4, h // 3, ACCENT, 0.18)
    # Right: a soft raised column for the log-in fields.
    col = Canvas(w, h, 1)
    with col.layer() as lay:
        lay.rrect(w - 430, 70, w - 40, h - 40, 18, fill=rgba(NAVY0, 120),
                  outline=rgba(NAVY2, 160), width=1)
    img.alpha_composite(col.finish())
    return img


def k_progress_backdrop(w, h):
    img = k_window(w, h)
    img.alpha_composite(Image.new("RGBA", (w, h), rgba(NAVY0, 110)))
    c = Canvas(w, h, 1)
    with c.layer() as lay:
        lay.fill_gradient(120, 130, w - 120, 510, 20, rgba(NAVY1, 230), rgba(NAVY0, 230))
        lay.rrect(120, 130, w - 120, 510, 20, outline=rgba(NAVY2), width=1)
    img.alpha_composite(c.finish())
    glow(img, w // 2, 226, 120, 120, ACCENT, 0.3)
    return img


def k_page(w, h, frame=False):
    img = vgradient(w, h, rgba(NAVY1), rgba(NAVY0))
    glow(img, w // 3, 0, w // 2, h // 3, NAVY2, 0.5)
    dot_grid(img, 24, LIGHT, 7)
    if frame:
        c = Canvas(w, h, 1)
        with c.layer() as lay:
            lay.rrect(10, 10, w - 10, h - 10, 14, outline=rgba(NAVY2, 200), width=1)
        img.alpha_composite(c.finish())
    return img


def k_dialog(w, h):
    """Message boxes are frameless top-level windows: keep every pixel opaque."""
    img = vgradient(w, h, NAVY1, NAVY0)
    glow(img, w // 2, h, w // 2, h // 2, ACCENT, 0.12)
    # The header glow fades out without an edge: the dialogs stretch this picture to sizes from
    # 270 to 419 pixels high, and an edge would cut through titles at some of them (each form
    # draws its own rule under its title).
    img.alpha_composite(vgradient(w, 64, rgba(NAVY2, 200), rgba(NAVY2, 0)))
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w - 1, h - 1), outline=rgba(ACCENT))
    d.rectangle((1, 1, w - 2, h - 2), outline=rgba(NAVY0))
    return img


def k_device_panel(w, h, hover):
    c = Canvas(w, h, 2)
    edge = CYAN if hover else NAVY2
    with c.layer() as lay:
        lay.fill_gradient(0, 0, w, h, 12, rgba(NAVY1, 235), rgba(NAVY0, 235))
        lay.fill_gradient(0, 0, w, 46, 12, rgba(NAVY2, 150), rgba(NAVY2, 0))
        lay.line([(16, 46), (w - 16, 46)], rgba(edge, 140), 1)
        # The panel's button sits at (5, 295), 361 x 41.
        top, bottom = (ACCENT, (42, 100, 210)) if hover else (NAVY2, NAVY1)
        lay.fill_gradient(5, 295, w - 5, 336, 8, rgba(top, 230), rgba(bottom, 230))
        lay.rrect(0, 0, w, h, 12, outline=rgba(edge, 255 if hover else 200), width=1)
    img = c.finish()
    if hover:
        glow(img, w // 2, 0, w // 2, 70, CYAN, 0.18)
    return img


def k_scroll_track(w, h):
    img = Image.new("RGBA", (w, h), rgba(NAVY0))
    d = ImageDraw.Draw(img)
    d.line((w // 2, 0, w // 2, h), fill=rgba(NAVY2))
    d.line((0, 0, 0, h), fill=rgba(NAVY1))
    return img


BUTTON_STATES = {
    #            top            bottom            border          highlight
    "normal":   ((24, 60, 112), (14, 38, 78),    (47, 111, 192), (90, 150, 230)),
    "hover":    ((79, 156, 255), (42, 108, 216), (124, 192, 255), (190, 225, 255)),
    "primary":  ((52, 128, 236), (31, 88, 190),  (90, 160, 250),  (150, 200, 255)),
    "disabled": ((22, 42, 74),   (17, 33, 60),   (36, 64, 106),   None),
}


def _button(w, h, state, radius):
    top, bottom, border, shine = BUTTON_STATES[state]
    c = Canvas(w, h)
    with c.layer() as lay:
        lay.fill_gradient(0, 0, w, h, radius, rgba(top), rgba(bottom))
        if shine:
            lay.line([(radius, 1.5), (w - radius, 1.5)], rgba(shine, 110), 1)
        lay.rrect(0, 0, w, h, radius, outline=rgba(border), width=1)
    return c.finish()


def k_button(w, h, state):
    return _button(w, h, state, 5)


def k_pill_button(w, h, state):
    return _button(w, h, state, h // 2)


def k_outline_button(w, h, hover):
    c = Canvas(w, h)
    with c.layer() as lay:
        if hover:
            lay.fill_gradient(0, 0, w, h, 4, rgba(NAVY2, 240), rgba((22, 60, 118), 240))
        else:
            lay.rrect(0, 0, w, h, 4, fill=rgba(NAVY1, 235))
        lay.rrect(0, 0, w, h, 4, outline=rgba((82, 168, 255) if hover else (42, 106, 184)), width=1)
    return c.finish()


def k_big_button(w, h, hover):
    c = Canvas(w, h)
    with c.layer() as lay:
        if hover:
            lay.fill_gradient(0, 0, w, h, 10, rgba((47, 110, 200)), rgba((24, 64, 130)))
        else:
            lay.fill_gradient(0, 0, w, h, 10, rgba(NAVY1), rgba((14, 36, 74)))
        lay.line([(12, 1.5), (w - 12, 1.5)], rgba(LIGHT, 120 if hover else 60), 1)
        lay.rrect(0, 0, w, h, 10, outline=rgba(CYAN if hover else NAVY2), width=1)
    img = c.finish()
    glow(img, w // 2, h, w // 2, h // 2, CYAN if hover else ACCENT, 0.3 if hover else 0.15)
    return img


def k_device_card(w, h, hover):
    c = Canvas(w, h)
    edge = CYAN if hover else NAVY2
    with c.layer() as lay:
        lay.fill_gradient(0, 0, w, h, 14, rgba(NAVY1, 220), rgba(NAVY0, 220))
        lay.rrect(0, 0, w, h, 14, outline=rgba(edge), width=1)
        # Corner brackets frame the area where the device picture appears.
        x0, y0, x1, y1, arm = 14, 14, w - 14, h - 54, 22
        for (cx, cy, dx, dy) in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x0, y1, 1, -1), (x1, y1, -1, -1)):
            lay.line([(cx, cy + dy * arm), (cx, cy), (cx + dx * arm, cy)],
                     rgba(CYAN if hover else ACCENT, 230 if hover else 150), 2)
    img = c.finish()
    glow(img, w // 2, (h - 40) // 2, w // 3, h // 3, ACCENT, 0.35 if hover else 0.18)
    return img


def k_tab(w, h, selected):
    c = Canvas(w, h)
    with c.layer() as lay:
        if selected:
            lay.fill_gradient(0, 0, w, h, 6, rgba(NAVY2, 230), rgba(NAVY1, 200))
            lay.rrect(0, 0, w, h, 6, outline=rgba(ACCENT, 200), width=1)
            lay.rrect(w * 0.18, h - 3, w * 0.82, h, 1.5, fill=rgba(CYAN))
        else:
            lay.rrect(0, 0, w, h, 6, fill=rgba(NAVY1, 225), outline=rgba(NAVY2, 190), width=1)
    img = c.finish()
    if selected:
        glow(img, w // 2, h, w // 2, h // 2, CYAN, 0.25)
    return img


ROW_STATES = {
    #             fill top        fill bottom      border
    "plain":    (ROW,            ROW,             (28, 79, 145)),
    "free":     (ROW,            ROW,             (28, 79, 145)),
    "assigned": ((32, 86, 156),  (24, 66, 124),   (61, 139, 253)),
    "selected": ((72, 150, 255), (42, 108, 216),  CYAN),
}


def k_row(w, h, state):
    top, bottom, border = ROW_STATES[state]
    c = Canvas(w, h)
    with c.layer() as lay:
        lay.fill_gradient(0, 0, w, h, 4, rgba(top), rgba(bottom))
        lay.rrect(0, 0, w, h, 4, outline=rgba(border), width=1)
        if state == "selected":
            lay.rrect(0, 0, 4, h, 2, fill=rgba(WHITE, 220))
    return c.finish()


def k_check(w, h, state):
    c = Canvas(w, h)
    with c.layer() as lay:
        if state == "off":
            lay.rrect(1, 1, w - 1, h - 1, 4, fill=rgba(NAVY0, 200), outline=rgba(ACCENT), width=1.5)
        elif state == "hover":
            lay.rrect(1, 1, w - 1, h - 1, 4, fill=rgba(NAVY2, 220), outline=rgba(CYAN), width=1.5)
        elif state == "on":
            lay.fill_gradient(1, 1, w - 1, h - 1, 4, rgba((80, 156, 255)), rgba((42, 108, 216)))
        else:
            lay.rrect(1, 1, w - 1, h - 1, 4, fill=rgba((27, 58, 102)), outline=rgba((40, 74, 120)), width=1.5)
    if state in ("on", "greyed"):
        draw_glyph(c, "tick", 1, 1, w - 1, h - 1, WHITE if state == "on" else (74, 106, 149))
    img = c.finish()
    if state == "greyed":
        # JPEG has no alpha: flatten onto the row the box is shown on.
        flat = Image.new("RGBA", img.size, rgba(ROW))
        flat.alpha_composite(img)
        img = flat.convert("RGB")
    return img


def k_nav(w, h, glyph, on):
    c = Canvas(w, h)
    if on:
        with c.layer() as lay:
            lay.fill_gradient(4, 4, w - 4, h - 2, 8, rgba(NAVY2, 170), rgba(NAVY2, 40))
            lay.rrect(w * 0.25, h - 4, w * 0.75, h - 1, 1.5, fill=rgba(CYAN))
    draw_glyph(c, glyph, 0, 8, w, h - 10, WHITE if on else (111, 159, 214), 0.09)
    img = c.finish()
    if on:
        glow(img, w // 2, h, w // 2, h // 2, CYAN, 0.3)
    return img


def k_window_button(w, h, glyph, hover, danger=False):
    c = Canvas(w, h)
    if hover:
        with c.layer() as lay:
            lay.rrect(2, 2, w - 2, h - 2, 6, fill=rgba(DANGER if danger else ACCENT, 230))
    draw_glyph(c, glyph, 0, 0, w, h, WHITE if hover else LIGHT)
    return c.finish()


def k_media_button(w, h, glyph, hover):
    c = Canvas(w, h)
    d = min(w, h) - 2
    x0, y0 = (w - d) / 2, (h - d) / 2
    with c.layer() as lay:
        if hover:
            lay.d.ellipse((x0 * SS, y0 * SS, (x0 + d) * SS, (y0 + d) * SS), fill=rgba(ACCENT),
                          outline=rgba((124, 192, 255)), width=SS)
        else:
            lay.d.ellipse((x0 * SS, y0 * SS, (x0 + d) * SS, (y0 + d) * SS), fill=rgba(NAVY1, 220),
                          outline=rgba(BUTTON_BLUE), width=SS)
    draw_glyph(c, glyph, x0, y0, x0 + d, y0 + d, WHITE if hover else LIGHT)
    return c.finish()


def k_icon(w, h, glyph, colour):
    c = Canvas(w, h)
    draw_glyph(c, glyph, 0, 0, w, h, colour)
    return c.finish()


def k_slide_arrow(w, h, right, hover):
    c = Canvas(w, h)
    with c.layer() as lay:
        lay.rrect(0, 0, w, h, 6, fill=rgba(ACCENT if hover else NAVY0, 200 if hover else 140))
    side = w * 0.8
    y0 = (h - side) / 2
    with c.layer() as lay:
        pen = Pen(lay.d, (w * 0.1 * SS, y0 * SS, (w * 0.1 + side) * SS, (y0 + side) * SS),
                  rgba(WHITE if hover else LIGHT), 0.12)
        if right:
            pen.line((0.38, 0.2), (0.66, 0.5), (0.38, 0.8))
        else:
            pen.line((0.62, 0.2), (0.34, 0.5), (0.62, 0.8))
    return c.finish()


def k_rule(w, h, towards_right):
    """Heading rule that fades out away from the heading it points at."""
    start, end = (rgba(ACCENT, 0), rgba(CYAN, 230)) if towards_right else (rgba(CYAN, 230), rgba(ACCENT, 0))
    line = hgradient(w, 2, start, end)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.alpha_composite(line, (0, h // 2 - 1))
    c = Canvas(w, h)
    with c.layer() as lay:
        cx = w - h / 2 - 1 if towards_right else h / 2 + 1
        r = h / 2 - 0.5
        lay.d.polygon([(cx * SS, (h / 2 - r) * SS), ((cx + r) * SS, h / 2 * SS),
                       (cx * SS, (h / 2 + r) * SS), ((cx - r) * SS, h / 2 * SS)], fill=rgba(CYAN))
    img.alpha_composite(c.finish())
    return img


def _glyph_zh(pen):
    """The character for "Chinese" built from strokes, so no CJK font is needed."""
    pen.line((0.2, 0.3), (0.2, 0.62))
    pen.line((0.2, 0.3), (0.8, 0.3), (0.8, 0.62))
    pen.line((0.2, 0.62), (0.8, 0.62))
    pen.line((0.5, 0.08), (0.5, 0.94))


def k_language(w, h, mark):
    c = Canvas(w, h)
    with c.layer() as lay:
        lay.fill_gradient(0, 0, w, h, 16, rgba(NAVY2), rgba(NAVY1))
        lay.rrect(0, 0, w, h, 16, outline=rgba(ACCENT), width=2)
        lay.rrect(w * 0.3, h - 26, w * 0.7, h - 21, 2.5, fill=rgba(CYAN))
    if mark == "zh":
        side = h * 0.62
        x0, y0 = (w - side) / 2, h * 0.1
        with c.layer() as lay:
            _glyph_zh(Pen(lay.d, (x0 * SS, y0 * SS, (x0 + side) * SS, (y0 + side) * SS), rgba(WHITE), 0.1))
    img = c.finish()
    glow(img, w // 2, h // 2 - 10, w // 2, h // 2, CYAN, 0.18)
    if mark == "en":
        ImageDraw.Draw(img).text((w / 2, h * 0.42), "EN", font=font(round(h * 0.42)),
                                 fill=rgba(WHITE), anchor="mm")
    return img


def k_contact_code(w, h):
    """A square code-like pattern on a white card; its content is a placeholder
    chosen by the implementer, so it is a fixed pseudo-random pattern."""
    n = 25
    cell = (min(w, h) - 16) // n
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=8, fill=rgba(WHITE))
    ox, oy = (w - n * cell) // 2, (h - n * cell) // 2
    rng = random.Random(20240611)
    finders = ((0, 0), (n - 7, 0), (0, n - 7))

    def in_finder(x, y):
        return any(fx - 1 <= x <= fx + 7 and fy - 1 <= y <= fy + 7 for fx, fy in finders)

    for y in range(n):
        for x in range(n):
            if not in_finder(x, y) and rng.random() < 0.48:
                d.rectangle((ox + x * cell, oy + y * cell, ox + (x + 1) * cell - 1,
                             oy + (y + 1) * cell - 1), fill=rgba(NAVY0))
    for fx, fy in finders:
        px, py = ox + fx * cell, oy + fy * cell
        d.rectangle((px, py, px + 7 * cell - 1, py + 7 * cell - 1), fill=rgba(NAVY0))
        d.rectangle((px + cell, py + cell, px + 6 * cell - 1, py + 6 * cell - 1), fill=rgba(WHITE))
        d.rectangle((px + 2 * cell, py + 2 * cell, px + 5 * cell - 1, py + 5 * cell - 1), fill=rgba(NAVY2))
    return img


def k_steps(w, h, count):
    """Repair steps: nodes evenly spread so each sits over its caption column."""
    c = Canvas(w, h)
    xs = [(i + 0.5) * w / count for i in range(count)]
    r = h / 2 - 1
    with c.layer() as lay:
        lay.line([(xs[0], h / 2), (xs[-1], h / 2)], rgba(NAVY2), 2)
    grad = hgradient(round(xs[-1] - xs[0]) * SS, 2 * SS, rgba(ACCENT), rgba(CYAN))
    c.img.alpha_composite(grad, (round(xs[0] * SS), round((h / 2 - 1) * SS)))
    with c.layer() as lay:
        for i, x in enumerate(xs):
            col = mix(ACCENT, CYAN, i / (count - 1))
            lay.d.ellipse(((x - r) * SS, (h / 2 - r) * SS, (x + r) * SS, (h / 2 + r) * SS),
                          fill=rgba(NAVY0), outline=rgba(col), width=2 * SS)
            ri = r * 0.45
            lay.d.ellipse(((x - ri) * SS, (h / 2 - ri) * SS, (x + ri) * SS, (h / 2 + ri) * SS),
                          fill=rgba(col))
    return c.finish()


SPINNER_GROUND = (15, 40, 80)  # colour edge pixels are blended against


def spinner_frames(w, h, frames):
    dots = 12
    out = []
    for f in range(frames):
        c = Canvas(w, h)
        with c.layer() as lay:
            pen = Pen(lay.d, (0, 0, w * SS, h * SS), rgba(NAVY2), 0.02)
            pen.circle(0.5, 0.5, 0.24)
            for i in range(dots):
                # The head of the trail advances one dot per frame.
                age = (f * dots // frames - i) % dots
                t = age / (dots - 1)
                ang = 2 * math.pi * i / dots - math.pi / 2
                u, v = 0.5 + 0.38 * math.cos(ang), 0.5 + 0.38 * math.sin(ang)
                pen.circle(u, v, 0.07 - 0.035 * t, fill=True, colour=rgba(mix(CYAN, NAVY2, t)))
            pen.circle(0.5, 0.5, 0.07, fill=True, colour=rgba(ACCENT, 255))
        out.append(c.finish())
    return out


def save_spinner(path, w, h, frames):
    rgba_frames = spinner_frames(w, h, frames)
    flat = []
    for fr in rgba_frames:
        ground = Image.new("RGBA", fr.size, rgba(SPINNER_GROUND))
        ground.alpha_composite(fr)
        flat.append(ground.convert("RGB"))
    # One shared palette for all frames (no flicker), index 255 kept for "clear".
    sheet = Image.new("RGB", (w * frames, h))
    for i, fr in enumerate(flat):
        sheet.paste(fr, (i * w, 0))
    palette = sheet.quantize(colors=255, method=Image.Quantize.MEDIANCUT)
    pal = palette.getpalette()[:255 * 3] + list(SPINNER_GROUND)
    palette.putpalette(pal)
    out = []
    for fr, src in zip(flat, rgba_frames):
        q = fr.quantize(palette=palette, dither=Image.Dither.NONE)
        clear = src.getchannel("A").point(lambda a: 255 if a < 48 else 0)
        q.paste(255, (0, 0), clear)
        out.append(q)
    out[0].save(path, save_all=True, append_images=out[1:], duration=80, loop=0,
                transparency=255, disposal=2, optimize=False)


KINDS = {name[2:]: fn for name, fn in globals().items() if name.startswith("k_")}


# ---------------------------------------------------------------- output

def render(name, w, h, kind, opts):
    img = KINDS[kind](w, h, **opts)
    if img.size != (w, h):
        raise AssertionError("%s drawn at %s, expected %dx%d" % (name, img.size, w, h))
    return img


def write_all(outdir):
    load_pil()
    os.makedirs(outdir, exist_ok=True)
    for name, w, h, kind, opts in MANIFEST:
        path = os.path.join(outdir, name)
        ext = os.path.splitext(name)[1].lower()
        if kind == "spinner":
            save_spinner(path, w, h, **opts)
        elif ext == ".jpg":
            img = render(name, w, h, kind, opts)
            if img.mode != "RGB":
                img = img.convert("RGB")
            img.save(path, "JPEG", quality=92, subsampling=0)
        else:
            render(name, w, h, kind, opts).save(path, "PNG", optimize=False)


def main(argv):
    if len(argv) != 2 or argv[1] in ("-h", "--help"):
        sys.stderr.write(__doc__)
        return 2
    if argv[1] == "--list":
        for entry in MANIFEST:
            print(entry[0])
        return 0
    write_all(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
