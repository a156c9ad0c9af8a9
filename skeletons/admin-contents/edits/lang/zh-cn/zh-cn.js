// Rich-text editor button texts.
window.UMEDITOR_LANG = { bold: '粗体', italic: '斜体', underline: '下划线', list: '列表' };
