#!/usr/bin/env python3
"""A small stand-in for the publisher's web service, on 127.0.0.1 only, for the runner.

It fills FOLDER with the game's three documents (under the paths the game asks for) and the
pictures they name, all pointing back at this service, then serves FOLDER over plain HTTP on a
free port until it is stopped. The port is written to PORT_FILE once the service listens.

    local_web_service.py FOLDER PORT_FILE
"""
import functools
import http.server
import json
import os
import struct
import sys
import zlib

HOST = "127.0.0.1"


def png(width, height, row_for):
    """An RGB PNG whose row y is the bytes row_for(y) (3 bytes per pixel)."""
    raw = b"".join(b"\x00" + row_for(y) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")


def framed_picture(width, height, colour, border=24, frame=(255, 255, 255)):
    """A plain picture in a frame, with darker bands across it so it reads on a screenshot."""
    edge = bytes(frame) * width
    dark = tuple(c // 2 for c in colour)

    def row(y):
        if y < border or y >= height - border:
            return edge
        inner = bytes(dark if (y // 40) % 2 else colour) * (width - 2 * border)
        return bytes(frame) * border + inner + bytes(frame) * border

    return png(width, height, row)


def write(folder, path, data):
    target = os.path.join(folder, path.lstrip("/"))
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def fill(folder, base):
    posters = {}
    for slot in range(1, 6):
        picture = f"/pictures/poster{slot}.png"
        write(folder, picture, framed_picture(920, 690, (40 * slot, 120, 255 - 40 * slot)))
        posters[f"banner{slot}"] = [{
            "bannerlandscape": base + picture,
            "bannerportrait": base + picture,
            "ituneslink": f"https://store.example/details?id=com.example.poster{slot}",
        }]
    write(folder, "/webservice/api/banner/24", json.dumps(posters))

    write(folder, "/pictures/newgame.png", framed_picture(255, 255, (250, 170, 30), border=12))
    write(folder, "/webservice/api/singlegame/24", json.dumps({"singlegame": [{
        "icon": base + "/pictures/newgame.png",
        "ituneslink": "https://store.example/details?id=com.example.newgame",
    }]}))

    games = []
    for i in range(16):
        icon = f"/pictures/icon{i}.png"
        write(folder, icon, framed_picture(100, 100, (15 * i, 200 - 10 * i, 90), border=6))
        games.append({"icon": base + icon, "ituneslink": f"https://store.example/details?id=com.example.game{i}",
                      "appname": f"Game {i + 1}"})
    write(folder, "/webservice/api/moregames/24", json.dumps({"moregame": games}))


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    folder, port_file = sys.argv[1], sys.argv[2]
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    server = http.server.ThreadingHTTPServer((HOST, 0), handler)
    port = server.server_address[1]
    fill(folder, f"http://{HOST}:{port}")
    with open(port_file + ".tmp", "w") as out:
        out.write(f"{port}\n")
    os.replace(port_file + ".tmp", port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
