def build(out, tmp, only, jobs):
    return []
