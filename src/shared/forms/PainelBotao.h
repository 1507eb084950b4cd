#pragma once

#include <QFrame>

class QLabel;

namespace pellurix {

// A raised panel that acts as a button (the system's "panel buttons"): a caption whose "&" marks an
// underlined letter, a background colour, a hand cursor; it takes no keyboard focus.
class PainelBotao : public QFrame {
    Q_OBJECT
public:
    explicit PainelBotao(QWidget* pai = nullptr);

    void definirCaption(const QString& caption);
    QString caption() const { return m_caption; }
    // The caption as shown: without its "&".
    QString captionVisivel() const;
    void definirCor(const QColor& cor);
    QLabel* rotulo() const { return m_rotulo; }

signals:
    void clicado();

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QLabel* m_rotulo;
    QString m_caption;
    bool m_pressionado = false;
};

} // namespace pellurix
