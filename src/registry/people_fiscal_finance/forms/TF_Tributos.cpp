/*
 * Edits tax codes and their rates, one row per code and branch, on top of the generic register
 * screen. A definition structure describes the table, key and fields to the base classes, and the
 * overrides here add what is particular to this table. Saving, deleting and reading go through
 * free functions that take or return a RegistroTributo. The mode text tells insert from edit,
 * while the EstadoCadastro state follows what the screen is doing; the two are changed together
 * when an edit ends.
 */
#include "registry/people_fiscal_finance/forms/TF_Tributos.h"

#include "registry/people_fiscal_finance/TributosAliquotas.h"
#include "shared/core/Erros.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace pellurix {

namespace {
// These names tie the definition to the later calls of texto, definirTexto, controle and
// focarNoInicio, so the definition and the handlers must use the same constants.
const QString kCodigo = QStringLiteral("C_Codigo");
const QString kImposto = QStringLiteral("C_Imposto");

DefinicaoCadastro definicaoTributos()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Tributos");
    d.formulario = QStringLiteral("F_Tributos");
    d.titulo = QStringLiteral("Cadastro de tributos (F_Tributos)");
    d.grupo = QStringLiteral(" Dados do tributo ");
    d.tabela = QStringLiteral("TRIBUTOS");
    d.colunaChave = QStringLiteral("CODIGO");
    d.regraChave = RegraChave::Digitada;
    d.chave = { QStringLiteral("CODIGO"), kCodigo, QStringLiteral(u"Código Tributo"), TipoCampo::Maiusculo, 3, {} };
    d.campos = { { QStringLiteral("IMPOSTO"), kImposto, QStringLiteral("Imposto"), TipoCampo::Decimal, 6,
        QStringLiteral("%") } };
    d.colunaNome = QStringLiteral("IMPOSTO");
    d.prefixoDireitos = QStringLiteral("TRIB");
    d.consulta = QStringLiteral("TF_Cons_Tributos");
    d.prefixoConsulta = QStringLiteral("TabTributosCons");
    return d;
}
} // namespace

TF_Tributos::TF_Tributos(QWidget* pai)
    : TF_CadastroPorFilial(definicaoTributos(), pai)
{
    auto* memo = new QPlainTextEdit(GrupoCampos);
    memo->setObjectName(QStringLiteral("Memo_Exemplos"));
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setPlainText(QStringLiteral(u"Esses tributos só surtirão efeito sobre o ECF (Emissor de Cupom Fiscal),\n"
                                      u"NÃO surtirão efeito algum sobre a NF.\n"
                                      u"Exemplos de códigos de uma impressora fiscal:\n"
                                      u"T01 = 17,00%   T02 = 12,00%   T03 = 7,00%\n"
                                      u"F = substituição tributária   I = isento   N = não tributado"));
    memo->setFixedHeight(125);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The base lays out GrupoCampos; the memo gets a row of its own only if that layout is a form
    // layout.
    if (auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout()))
        campos->addRow(memo);
    // The rate is left with two places; it takes a decimal comma only (a point would read as thousands).
    auto* imposto = qobject_cast<TEditRegras*>(controle(kImposto));
    imposto->restringirA(QStringLiteral("0123456789,"));
    // Leaving the field rewrites the rate through the number, so "17,5" becomes "17,50". A
    // read-only field can also lose focus, and its stored text must not be rewritten then.
    connect(imposto, &QLineEdit::editingFinished, this, [imposto] {
        if (!imposto->isReadOnly())
            imposto->setText(formatarComMascara(Valor_Texto_Para_Float(imposto->text()), QStringLiteral(",0.00")));
    });
    // Comes last because it writes into controls that the base constructor has made. Inside a
    // constructor the call reaches this class's version, not one of a further subclass.
    LimpaCampos();
}

void TF_Tributos::LimpaCampos()
{
    // The base clears first; in the other order it could wipe the two starting values set below.
    TF_CadastroPorFilial::LimpaCampos();
    definirTexto(kCodigo, QStringLiteral("00"));
    definirTexto(kImposto, QStringLiteral("0,00"));
}

void TF_Tributos::BtnNovoClick()
{
    TF_CadastroPorFilial::BtnNovoClick();
    // The base may decline to start a new row, so the state is checked before the "00" placeholder
    // is emptied for typing.
    if (estado() == EstadoCadastro::Editando)
        definirTexto(kCodigo, QString());
}

void TF_Tributos::BtnEditarClick()
{
    // Names TF_CadastroPadrao directly, so an override of this method in TF_CadastroPorFilial
    // would be bypassed.
    TF_CadastroPadrao::BtnEditarClick();
    if (estado() == EstadoCadastro::Editando)
        focarNoInicio(kImposto);
}

void TF_Tributos::BtnGravarClick()
{
    const RegistroTributo r { texto(kCodigo).trimmed(), texto(kImposto).trimmed(), filial() };
    // Read before the mode is reset further down; it decides between insert and update for both
    // the check and the write.
    const bool novo = modo() == QLatin1String("INSERCAO");
    // A refused record returns with mode and state untouched, so the user goes on editing the
    // typed values.
    if (const auto aviso = Valida_Tributo(r, novo)) {
        avisar(*aviso);
        return;
    }
    try {
        Grava_Tributo(r, novo);
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral(u"|A Transação será cancelada"),
            QStringLiteral("ERRO AO GRAVAR TRIBUTO"), MsgErro);
        // A failed write also leaves the screen in editing, so the save can be tried again. Only a
        // successful one reaches the mode and state changes below.
        return;
    }
    definirModo(QStringLiteral("DESABILITADO"));
    definirEstado(EstadoCadastro::Navegando);
    HabilitaEdit(QStringLiteral("D"));
}

void TF_Tributos::BtnCancelarClick()
{
    // Cancelling a change reads the stored rate back and keeps the row on screen; cancelling a new
    // row has nothing to go back to, so the fields return to their starting values.
    if (modo() == QLatin1String("EDICAO")) {
        if (const auto guardado = Le_Tributo(texto(kCodigo).trimmed(), filial()))
            definirTexto(kImposto, guardado->imposto);
        definirEstado(EstadoCadastro::Navegando);
    } else {
        LimpaCampos();
        definirEstado(EstadoCadastro::Ocioso);
    }
    definirModo(QStringLiteral("DESABILITADO"));
    HabilitaEdit(QStringLiteral("D"));
}

void TF_Tributos::BtnExcluirClick()
{
    if (!direito(ComandoCadastro::Excluir))
        return;
    const RegistroTributo r { texto(kCodigo).trimmed(), texto(kImposto).trimmed(), filial() };
    if (r.codigo.isEmpty())
        return;
    // Any answer other than RespSim leaves the row alone.
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o Tributo |") + r.codigo + QStringLiteral("?"),
            QStringLiteral("EXCLUIR TRIBUTO"), MsgPergunta)
        != RespSim)
        return;
    try {
        Exclui_Tributo(r);
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral(u"|A Transação será cancelada"),
            QStringLiteral("ERRO AO EXCLUIR TRIBUTO"), MsgErro);
        return;
    }
    LimpaCampos();
    HabilitaEdit(QStringLiteral("D"));
    definirEstado(EstadoCadastro::Ocioso);
}

void TF_Tributos::BtnConsultarClick()
{
    const auto linha = escolherNaConsulta();
    if (!linha)
        return;
    // The list only supplies the key. The code needs the branch beside it to name a row, and the
    // values shown are read again from the table.
    const auto guardado = Le_Tributo(linha->chave.toString().trimmed(), linha->filial);
    if (!guardado)
        return;
    definirTexto(kCodigo, guardado->codigo);
    definirTexto(kImposto, guardado->imposto);
    mostrarFilial(guardado->filial);
    HabilitaEdit(QStringLiteral("D"));
    definirEstado(EstadoCadastro::Navegando);
}

} // namespace pellurix
