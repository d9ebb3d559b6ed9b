"""The main job: import the package and report its version."""
import pexalo.svg as svg

print("pexalo.svg", getattr(svg, "VERSION", "(no VERSION yet)"))
