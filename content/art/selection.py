def pictures(root):
    return []
