/*
 * Ties the window for single cheque leaves to the CH_IMP table through the ChequesImprimir
 * functions. definicaoCheques describes the fields for the base class, and the click handlers move
 * text between those controls and the storage calls. m_codigo is the shared state: 0 means no
 * stored cheque is loaded, a positive value is the key of the one on screen. Saving, cancelling,
 * deleting and looking up all end in carregar, which sets the form state and the sequence button
 * again.
 */
#include "finance/cash/forms/TF_ChequesParaEmitir.h"

#include "finance/cash/ChequesImprimir.h"
#include "platform/Relogio.h"
#include "shared/cadastro/CampoDeclarado.h"
#include "shared/consultas/Consultas.h"
#include "shared/consultas/ModeloConsulta.h"
#include "shared/forms/TF_ConsultaCadastro.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

namespace pellurix {

namespace {

using cadastro::campo;

// The control names given here (C_NumeroConta and so on) are the keys that texto, definirTexto and
// controle look up later, so renaming one means changing it in the handlers too.
DefinicaoCadastro definicaoCheques()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_ChequesParaEmitir");
    d.formulario = QStringLiteral("F_ChequesParaEmitir");
    d.titulo = QStringLiteral("Cadastro de cheques a imprimir (F_ChequesParaEmitir)");
    d.tabela = QStringLiteral("CH_IMP");
    d.colunaChave = QStringLiteral("CODIGO_CHEQUE");
    d.chave = campo("CODIGO_CHEQUE", "C_Codigo", "Código", TipoCampo::Inteiro, 10);
    d.chaveOculta = true;
    // Each status entry begins with its one-letter code, because the handlers recover the code
    // with left(1): "U - Usado" is handed on as "U".
    d.campos = {
        campo("NUMERO_CONTA", "C_NumeroConta", "Nro. conta", TipoCampo::Maiusculo, 10),
        campo("NUMERO_CHEQUE", "C_NumeroCheque", "Nro. cheque", TipoCampo::Maiusculo, 20),
        campo("CODIGO_BANCO", "C_NumeroBanco", "Nro. banco", TipoCampo::Maiusculo, 3),
        campo("STATUS", "C_Situacao", "Situação", TipoCampo::Lista, 15,
            { QStringLiteral("D - Disponível"), QStringLiteral("U - Usado"), QStringLiteral("C - Cancelado") }),
        campo("EMISSAO", "C_Emissao", "Emissão", TipoCampo::Data, 10),
        campo("TIPO", "C_Tipo", "Tipo", TipoCampo::Maiusculo, 1),
        campo("VALOR", "C_Valor", "Valor", TipoCampo::Decimal, 18),
        campo("NOMINAL", "C_Nominal", "Nominal", TipoCampo::Maiusculo, 50),
    };
    d.prefixoDireitos = QStringLiteral("CHQIMP");
    return d;
}

// Rebuilds the list entry from the stored letter, so "D" must come out exactly as "D - Disponível"
// in definicaoCheques for the two to match. A letter without a name gives an empty text instead of
// a dangling "X - ".
QString situacaoNaLista(const QString& s)
{
    const QString nome = Nome_Situacao_Cheque(s);
    return nome.isEmpty() ? QString() : s + QStringLiteral(" - ") + nome;
}

} // namespace

TF_ChequesParaEmitir::TF_ChequesParaEmitir(QWidget* pai)
    : TF_CadastroPadrao(definicaoCheques(), pai)
{
    BtnIncluirSeq = new QToolButton(this);
    BtnIncluirSeq->setObjectName(QStringLiteral("BtnIncluirSeq"));
    BtnIncluirSeq->setText(QStringLiteral("Incluir Seq."));
    // Without a focus policy, a click on the button leaves the keyboard focus in the field where
    // it was.
    BtnIncluirSeq->setFocusPolicy(Qt::NoFocus);
    connect(BtnIncluirSeq, &QToolButton::clicked, this, &TF_ChequesParaEmitir::BtnIncluirSequenciaClick);
    // The button gets its own row at position 1 of the base window's layout, right after its first
    // item; the stretch keeps it to the left.
    if (auto* caixa = qobject_cast<QBoxLayout*>(layout())) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(BtnIncluirSeq);
        linha->addStretch();
        caixa->insertLayout(1, linha);
    }
}

// Loads one cheque, or empties the window. The fields and m_codigo are reset before the read, so a
// cheque that can't be found leaves an idle, empty window and not the previous cheque's data under
// a stale key.
void TF_ChequesParaEmitir::carregar(qint64 codigo)
{
    LimpaCampos();
    m_codigo = 0;
    // A code of 0 or less skips the read, which makes carregar(0) the way to clear the window.
    const std::optional<ChequeImprimir> c = codigo > 0 ? Le_Cheque_Imprimir(codigo) : std::nullopt;
    if (!c) {
        definirEstado(EstadoCadastro::Ocioso);
        BtnIncluirSeq->setEnabled(true);
        return;
    }
    m_codigo = codigo;
    definirTexto(QStringLiteral("C_Codigo"), QString::number(codigo));
    definirTexto(QStringLiteral("C_NumeroConta"), c->conta);
    definirTexto(QStringLiteral("C_NumeroCheque"), c->numero);
    definirTexto(QStringLiteral("C_NumeroBanco"), c->banco);
    definirTexto(QStringLiteral("C_Situacao"), situacaoNaLista(c->situacao));
    definirTexto(QStringLiteral("C_Emissao"), c->emissao.toString(QStringLiteral("dd/MM/yyyy")));
    definirTexto(QStringLiteral("C_Tipo"), c->tipo);
    definirTexto(QStringLiteral("C_Valor"), formatarComMascara(c->valor, QStringLiteral(",0.00")));
    definirTexto(QStringLiteral("C_Nominal"), c->nominal);
    definirEstado(EstadoCadastro::Navegando);
    // Undoes the disabling done by BtnNovoClick and BtnEditarClick; the branch for no cheque does
    // the same.
    BtnIncluirSeq->setEnabled(true);
}

void TF_ChequesParaEmitir::BtnNovoClick()
{
    // The right is checked before m_codigo is reset, otherwise a refused user would still see the
    // cheque on screen while its key was already lost.
    if (!direito(ComandoCadastro::Novo))
        return;
    // Key 0 makes BtnGravarClick send the data without an existing code, and makes a later cancel
    // return to an empty window.
    m_codigo = 0;
    TF_CadastroPadrao::BtnNovoClick();
    definirTexto(QStringLiteral("C_Valor"), QStringLiteral("0,00"));
    BtnIncluirSeq->setEnabled(false);
    focarNoInicio(QStringLiteral("C_NumeroConta"));
}

void TF_ChequesParaEmitir::BtnEditarClick()
{
    // Needs a loaded cheque whose status letter allows changes; the letter is cut from the list
    // text on screen, as in "C" from "C - Cancelado".
    if (m_codigo <= 0 || !Pode_Alterar_Cheque(texto(QStringLiteral("C_Situacao")).left(1)))
        return;
    TF_CadastroPadrao::BtnEditarClick();
    // The number of a stored cheque stays fixed while its other fields are edited.
    if (auto* numero = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_NumeroCheque"))))
        numero->setReadOnly(true);
    BtnIncluirSeq->setEnabled(false);
    focarNoInicio(QStringLiteral("C_NumeroConta"));
}

// Hands the typed texts unparsed to Grava_Cheque_Imprimir, which answers with either the code of
// the saved cheque or the name of the field it refused.
void TF_ChequesParaEmitir::BtnGravarClick()
{
    if (estado() != EstadoCadastro::Editando)
        return;
    ChequeDigitado d;
    d.codigo = m_codigo;
    d.conta = texto(QStringLiteral("C_NumeroConta"));
    d.numero = texto(QStringLiteral("C_NumeroCheque"));
    d.banco = texto(QStringLiteral("C_NumeroBanco"));
    d.situacao = texto(QStringLiteral("C_Situacao")).left(1);
    d.emissao = texto(QStringLiteral("C_Emissao"));
    d.tipo = texto(QStringLiteral("C_Tipo"));
    d.valor = texto(QStringLiteral("C_Valor"));
    d.nominal = texto(QStringLiteral("C_Nominal"));
    const ResultadoCheque r = Grava_Cheque_Imprimir(d);
    // On refusal the window stays in editing with the typed text intact. The map turns the
    // reported field into its control, so "VALOR" puts the focus on C_Valor.
    if (!r.codigo) {
        static const QHash<QString, QString> controles { { QStringLiteral("CONTA"), QStringLiteral("C_NumeroConta") },
            { QStringLiteral("NUMERO"), QStringLiteral("C_NumeroCheque") },
            { QStringLiteral("EMISSAO"), QStringLiteral("C_Emissao") }, { QStringLiteral("VALOR"), QStringLiteral("C_Valor") } };
        focarNoInicio(controles.value(r.campo));
        return;
    }
    HabilitaEdit(QStringLiteral("D"));
    // Reading the cheque back shows it as stored and, for a new one, puts its code into m_codigo.
    carregar(*r.codigo);
}

// Reads the stored cheque again to drop the edits; after BtnNovoClick the code is 0, so the window
// is simply emptied.
void TF_ChequesParaEmitir::BtnCancelarClick()
{
    HabilitaEdit(QStringLiteral("D"));
    carregar(m_codigo);
}

void TF_ChequesParaEmitir::BtnExcluirClick()
{
    if (m_codigo <= 0 || !direito(ComandoCadastro::Excluir))
        return;
    // The window is cleared only when the deletion reports success; otherwise the cheque stays
    // loaded.
    if (Exclui_Cheque_Imprimir(m_codigo))
        carregar(0);
}

void TF_ChequesParaEmitir::BtnConsultarClick()
{
    const RespostaConsulta r = Abre_Consulta({ QStringLiteral("TF_Cons_ChequesParaEmitir"), {},
        { QStringLiteral("CODIGO_CHEQUE") } });
    // An answer without the code converts to 0, which carregar treats as no cheque.
    if (r.resultado == ResultadoOK)
        carregar(r.campos.value(QStringLiteral("CODIGO_CHEQUE")).toLongLong());
}

// Asks in turn for the account, the first and the last number. It has its own access right and
// doesn't touch the cheque on screen. A blank account ends it before any number is asked for.
void TF_ChequesParaEmitir::BtnIncluirSequenciaClick()
{
    if (!Verifica_Acesso(QStringLiteral("CHQIMP_SEQ"), true))
        return;
    QString conta;
    QString inicial = Proximo_Numero_Sequencia();
    QString final;
    const QString titulo = QStringLiteral("Gerar Cheques Sequencialmente");
    Exibe_DialogoBox(titulo, QStringLiteral("Nr. da Conta"), {}, 10, {}, false, false, {}, conta);
    if (conta.trimmed().isEmpty())
        return;
    // Starts out as the suggested next number, so the suggestion stands if the dialogue leaves its
    // output unchanged.
    QString digitado = inicial;
    Exibe_DialogoBox(titulo, QStringLiteral("Nr. Inicial"), inicial, 12, {}, false, true, QStringLiteral("0123456789"),
        digitado);
    inicial = digitado;
    Exibe_DialogoBox(titulo, QStringLiteral("Nr. Final"), {}, 12, {}, false, true, QStringLiteral("0123456789"), final);
    Insere_Sequencia_Cheques(conta, inicial, final);
}

void registrarConsultaChequesParaEmitir()
{
    DefinicaoConsultaCadastro d;
    d.nome = QStringLiteral("F_Cons_ChequesParaEmitir");
    d.titulo = QStringLiteral("Consultar cheques (F_Cons_ChequesParaEmitir)");
    // The outer join keeps cheques whose bank code has no row in BANCOS. The two placeholders take
    // the dates from valores in the same order, start first.
    d.sql = QStringLiteral("Select CH_IMP.*, BANCOS.NOME NomeBanco from CH_IMP CH_IMP left outer join BANCOS BANCOS on "
                           "(CH_IMP.CODIGO_BANCO = BANCOS.CODIGO) where CH_IMP.CODIGO_CHEQUE is not null and "
                           "CH_IMP.EMISSAO between ? and ? order by  CH_IMP.CODIGO_CHEQUE ");
    // A function and not a fixed pair, so the dates are worked out when it is called and not at
    // registration: on 15 March of a common year it gives 13 February to 14 April.
    d.valores = [] {
        const QDate hoje = plataforma::agora().date();
        return QVariantList { hoje.addDays(-30), hoje.addDays(30) };
    };
    d.colunas = colunasConsulta({ { "NUMERO_CHEQUE", "Nr Cheque" }, { "NOMINAL", "Nominal" }, { "VALOR", "Valor" },
        { "EMISSAO", "Emissão" }, { "CODIGO_BANCO", "Banco" }, { "NUMERO_CONTA", "Nr Conta" } });
    d.busca.regra = RegraBusca::PrefixoNumero;
    d.busca.colunaCodigo = QStringLiteral("NUMERO_CHEQUE");
    Registra_Consulta_Cadastro(QStringLiteral("TF_Cons_ChequesParaEmitir"), d);
}

} // namespace pellurix
