/*
 * Applies the standard colours and behaviour to a form and its controls.
 * MudaCor_e_Padrao_Inicial_DosObjetos paints the form's background, then walks all its child
 * widgets and lets ajustar choose the treatment by widget class. The colours come from the
 * interface state and from one skin face colour shared by the whole process, which the tabs use
 * too. The activation wrapper turns an escaped exception into a support message, and the date of
 * that message is kept in CONFIG so that it does not return at each activation.
 */
#include "shared/forms/Aparencia.h"

#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/TComboBox.h"
#include "shared/mensagens/ErroParaSuporte.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QAbstractItemView>
#include <QListView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace pellurix {

namespace {
const QString kChaveErro = QStringLiteral("GERAL-ULTIMA_DATA_ERRO_MUDA_COR_E_PADRAO_INICIAL_DOS_OBJETOS");

// The one copy of the face colour, read by corFaceSkin and replaced by definirCorFaceSkin. It is
// light grey until set, and widgets already painted keep the old colour until they are painted
// again.
QColor& faceSkin()
{
    static QColor cor = QColor(240, 240, 240);
    return cor;
}

void pintarFundo(QWidget* w, QPalette::ColorRole papel, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(papel, cor);
    w->setPalette(p);
}

bool usaSkin()
{
    return estadoInterface().sUsaSkin == QLatin1String("S");
}

// The object name is compared in capitals, so its case in the form does not matter. These memos
// take the form's colour with or without the skin.
bool memoPersonalizado(const QWidget* w)
{
    const QString nome = w->objectName().toUpper();
    return nome == QLatin1String("C_MENSAGEM_USUARIO_PERSONALIZADA")
        || nome == QLatin1String("C_MENSAGEM_USUARIO_PERSONALIZADA2")
        || nome == QLatin1String("C_MENSAGEM_USUARIO_PERSONALIZADA3");
}

// The first matching class wins, so the order counts: QTableWidget derives from QTableView and
// must be tested before it, or it would get the list colour and lose its tab stop.
void ajustar(QWidget* w)
{
    if (auto* combo = qobject_cast<TComboBox*>(w)) {
        combo->setEditable(false);
    } else if (auto* grade = qobject_cast<TGrade3D*>(w)) {
        QPalette p = grade->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::AlternateBase, iCorLinhaImparGrade);
        // setColor without a colour group sets all three groups, so the active row looks the same
        // after the grid loses the focus.
        p.setColor(QPalette::Highlight, iCorLinhaAtivaGrade);
        // The selected row keeps the ordinary text colour; only its background tells it apart.
        p.setColor(QPalette::HighlightedText, p.color(QPalette::WindowText));
        p.setColor(QPalette::Button, p.color(QPalette::Button)); // fixed cells keep the face colour
        grade->setPalette(p);
        grade->setAlternatingRowColors(true);
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    } else if (qobject_cast<QTableWidget*>(w)) {
        if (usaSkin())
            pintarFundo(w, QPalette::Base, corFaceSkin());
    } else if (qobject_cast<QTableView*>(w)) {
        // A plain table view changes only with the skin on, while a list view takes the list
        // colour in either case.
        if (usaSkin()) {
            pintarFundo(w, QPalette::Base, corPadraoListas());
            w->setFocusPolicy(Qt::ClickFocus);
        }
    } else if (qobject_cast<QListView*>(w)) {
        pintarFundo(w, QPalette::Base, corPadraoListas());
    } else if (eMemo(w)) {
        if (memoPersonalizado(w))
            pintarFundo(w, QPalette::Base, corPadraoFormulario());
        else if (usaSkin())
            pintarFundo(w, QPalette::Base, iCorMemoSkin);
    } else if (auto* botao = qobject_cast<QToolButton*>(w)) {
        botao->setAutoRaise(false);
        botao->setDown(false);
        if (tagDe(botao) == -55)
            definirTag(botao, 0);
    }
}
} // namespace

// Windows keeps red in the lowest byte and blue in the third: 0x00FF8000 gives red 0, green 128,
// blue 255. The highest byte is ignored.
QColor corDeWindows(quint32 valor)
{
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

QColor corPadraoFormulario()
{
    return corDeWindows(estadoInterface().iCorPadraoFormulario);
}

QColor corPadraoListas()
{
    return corDeWindows(estadoInterface().iCorPadraoListas);
}

QColor corFaceSkin()
{
    return faceSkin();
}

void definirCorFaceSkin(const QColor& cor)
{
    faceSkin() = cor;
}

// Returns true on every path, so the result does not tell whether anything was painted. The
// painting steps have their own try blocks, so a failure in one leaves the others to run.
bool MudaCor_e_Padrao_Inicial_DosObjetos(QWidget* formulario, const QString& tipo)
{
    // Nothing is done until the form's window has a focus widget, nor while the database
    // connection is being re-established; a call made too early has no effect and has to be
    // repeated.
    if (!formulario || (F_DadosCad() && F_DadosCad()->EmReconexao) || !formulario->window()->focusWidget())
        return true;
    const bool tipoValido = tipo == QLatin1String("CADASTRO") || tipo == QLatin1String("CONSULTA")
        || tipo == QLatin1String("DIALOGO_IMPRESSAO");
    // An unknown type is reported but does not end the call: the form still gets its background,
    // and only the controls are skipped.
    if (!tipoValido)
        ShowMessage(QStringLiteral("Erro, o parametro para a funcao MudaCor_e_Padrao_Inicial_DosObjetos(), \rdeve ser "
                                   "CADASTRO, CONSULTA ou DIALOGO_IMPRESSAO, embora nao maiores problemas para voce, "
                                   "\rassim que possivel comunique isto ao suporte técncico informando o codigo "
                                   "MSG-08102015182751x"));
    if (sessao().sInstalacaoRemota == QLatin1String("OK"))
        return true;
    try {
        // A child widget does not paint its own background by default; without this the Window
        // colour would not show on an embedded form.
        formulario->setAutoFillBackground(true);
        pintarFundo(formulario, QPalette::Window, corPadraoFormulario());
    } catch (...) {
    }
    if (tipoValido) {
        if (usaSkin()) {
            try {
                // Replaces the standard colour painted just above, so with the skin on the face
                // colour is what stays.
                pintarFundo(formulario, QPalette::Window, corFaceSkin());
            } catch (...) {
            }
        }
        for (QWidget* w : formulario->findChildren<QWidget*>()) {
            // Tag 9999 exempts a control from the standard look; its own children are still
            // visited, as findChildren lists every level.
            if (tagDe(w) == 9999)
                continue;
            try {
                ajustar(w);
            } catch (...) {
                // one control that cannot be adjusted does not stop the others
            }
        }
    }
    try {
        formulario->update();
    } catch (...) {
    }
    return true;
}

// The painting steps swallow their own errors, so what arrives here comes from the code around
// them, such as the focus test or the reading of a tag.
bool MudaCor_e_Padrao_Ao_Ativar(QWidget* formulario, const QString& tipo)
{
    try {
        MudaCor_e_Padrao_Inicial_DosObjetos(formulario, tipo);
    } catch (const std::exception&) {
        Avisa_Erro_MudaCor_e_Padrao(
            QStringLiteral("Provalmente causado pelo tema visual, que não deixa acessar o formulário."));
    }
    return true;
}

bool MudaCor_e_Padrao_Cadastro(QWidget* formulario)
{
    return MudaCor_e_Padrao_Ao_Ativar(formulario, QStringLiteral("CADASTRO"));
}

bool Avisa_Erro_MudaCor_e_Padrao(const QString& detalhe)
{
    // Compared as text with the stored value, so reading and writing must keep this same format.
    const QString hoje = plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
    try {
        // The unit of work ends with the try block, before the message is shown, so no transaction
        // stays open while the user reads it.
        UnidadeDeTrabalho unidade;
        QSqlQuery q
            = Executa_Select(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = ?"), { kChaveErro });
        const bool existe = q.next();
        if (existe && q.value(0).toString() == hoje)
            return true; // already told today; the unit of work rolls back
        if (existe)
            RodaSqlGenerico(QStringLiteral(" update CONFIG set conteudo=? where secao_campo=? and filial=?"), unidade,
                { hoje, kChaveErro, sessao().iCodigoFilial });
        else
            RodaSqlGenerico(
                QStringLiteral(" INSERT INTO CONFIG (CHAVE_CONFIG,  SECAO_CAMPO,  CONTEUDO, FILIAL)  VALUES "
                               "(?, ?,?,?)"),
                unidade,
                { Proxima_Chave_Generator(
                      QStringLiteral("CONFIG_GENERATOR"), QStringLiteral("CONFIG"), QStringLiteral("CHAVE_CONFIG")),
                    kChaveErro, hoje, sessao().iCodigoFilial });
        // Without the commit the date would be rolled back on leaving the block, and the next
        // failure would show the message again.
        unidade.commit();
    } catch (const std::exception&) {
        // The report is shown even when the date could not be kept.
    }
    ExibeErroSuporte(QStringLiteral("Erro ao aplicar as cores e o padrão da tela, |") + detalhe + QStringLiteral("|")
            + QStringLiteral("Mas voce pode continuar por enquanto sem maiores problemas. |")
            + QStringLiteral("Assim que tiver um tempo, avise por favor ao suporte técnico ")
            + QStringLiteral("e informe o codigo de erro MSG-08102015211104x .|")
            + QStringLiteral("Anote por favor este código de erro acima pois esta mensagem será ")
            + QStringLiteral("apresentada apenas uma vez no dia."),
        {}, QStringLiteral("MudaCor_e_Padrao_Inicial_DosObjetos"), QStringLiteral("ERRO NA APARÊNCIA DA TELA"),
        MsgErro);
    return true;
}

} // namespace pellurix
