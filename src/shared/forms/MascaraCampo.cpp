#include "shared/forms/MascaraCampo.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace pellurix {

namespace {

// Which display positions of a Qt input mask take a typed character (the others are literals).
QList<bool> posicoesDigitaveis(const QString& mascaraQt)
{
    static const QString entradas = QStringLiteral("AaNnXx90DdHhBb#");
    static const QString semPosicao = QStringLiteral("<>!");
    const qsizetype fim = mascaraQt.lastIndexOf(QLatin1Char(';'));
    const QString mascara = fim >= 0 ? mascaraQt.left(fim) : mascaraQt;
    QList<bool> digitaveis;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == QLatin1Char('\\')) {
            ++i; // the escaped character is a literal
            digitaveis << false;
        } else if (!semPosicao.contains(c)) {
            digitaveis << entradas.contains(c);
        }
    }
    return digitaveis;
}

QChar brancoDaMascara(const QString& mascaraQt)
{
    const qsizetype separador = mascaraQt.lastIndexOf(QLatin1Char(';'));
    return separador >= 0 && separador + 1 < mascaraQt.size() ? mascaraQt[separador + 1] : QLatin1Char(' ');
}

// Where typing continues after a click: right after the last typed character, when everything from the
// clicked position on is still blank; otherwise where the click fell.
int posicaoAposClique(const QLineEdit& campo)
{
    const int clicada = campo.cursorPosition();
    const QList<bool> digitaveis = posicoesDigitaveis(campo.inputMask());
    const QString exibido = campo.displayText();
    const QChar branco = brancoDaMascara(campo.inputMask());
    int aposDigitado = 0;
    for (int i = 0; i < int(digitaveis.size()) && i < int(exibido.size()); ++i) {
        if (digitaveis[i] && exibido[i] != branco)
            aposDigitado = i + 1;
    }
    if (clicada <= aposDigitado)
        return clicada;
    int destino = aposDigitado;
    while (destino < int(digitaveis.size()) && !digitaveis[destino])
        ++destino;
    return destino;
}

struct CursorAposDigitado : QObject {
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // The press has placed the cursor by then; a drag that selected is left alone.
        if (evento->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            auto* campo = qobject_cast<QLineEdit*>(alvo);
            if (campo && !campo->inputMask().isEmpty() && !campo->hasSelectedText())
                campo->setCursorPosition(posicaoAposClique(*campo));
        }
        return false;
    }
};

} // namespace

void Definir_Mascara(QLineEdit* campo, const QString& mascara)
{
    if (!campo)
        return;
    campo->setInputMask(mascara);
    static const QString nomeFiltro = QStringLiteral("cursorAposDigitado");
    if (campo->findChild<QObject*>(nomeFiltro, Qt::FindDirectChildrenOnly))
        return;
    auto* filtro = new CursorAposDigitado(campo);
    filtro->setObjectName(nomeFiltro);
    campo->installEventFilter(filtro);
}

} // namespace pellurix
