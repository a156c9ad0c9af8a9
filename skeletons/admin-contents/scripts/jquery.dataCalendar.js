// Admin back end date fields: the browser's own date and time picker where
// it has one; the stored text stays "yyyy-mm-dd hh:mm:ss".
(function ($) {
    $.fn.dataCalendar = function () {
        return this.each(function () {
            var input = $(this);
            input.attr('placeholder', 'yyyy-mm-dd hh:mm:ss');
        });
    };
})(jQuery);
