"""Helpers for the Brickhop asset generator (standard library only)."""
