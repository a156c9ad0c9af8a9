// Admin back end dialog: a page in a frame over the list. Inside the frame
// dialog_ is the list page's, so the framed page can close it.
var dialog_ = (function () {
    if (window.parent !== window && window.parent.dialog_)
        return window.parent.dialog_;
    var parts = null;
    var onClose = null;
    return {
        open: function (url, title, width, height, closed) {
            this.close(false);
            onClose = closed || null;
            var w = Math.min(width || maxWidth, $(window).width() - 20);
            var h = Math.min(height || maxHeight, $(window).height() - 20);
            var mask = $('<div class="qv-mask"></div>');
            var box = $('<div class="qv-dialog"><div class="qv-dialog-title"><span></span><a>×</a></div>'
                        + '<iframe></iframe></div>');
            box.find('span').text(title || '');
            box.css({ left: ($(window).width() - w) / 2, top: ($(window).height() - h) / 2, width: w, height: h });
            box.find('a').on('click', function () {
                dialog_.close(false);
            });
            box.find('iframe').attr('src', url);
            $('body').append(mask, box);
            parts = mask.add(box);
        },
        close: function (changed) {
            if (parts)
                parts.remove();
            parts = null;
            var closed = onClose;
            onClose = null;
            if (changed && closed)
                closed();
        }
    };
})();
