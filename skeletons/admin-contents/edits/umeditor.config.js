// Rich-text editor settings: the tags a stored text may hold (the server
// keeps the same list).
window.UMEDITOR_CONFIG = {
    tags: ['p', 'br', 'b', 'strong', 'i', 'em', 'u', 's', 'ul', 'ol', 'li', 'h1', 'h2', 'h3', 'h4', 'blockquote',
           'div', 'span']
};
