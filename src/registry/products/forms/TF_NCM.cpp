/*
 * Keeps NCM codes and their descriptions on top of TF_CadastroPadrao, which gets its table, key
 * and fields from definicaoNCM. New and edit open the fields and set the operation; save
 * validates, asks about section or chapter codes, writes through Grava_NCM and goes back to
 * consulting. The operation shown in the Operacao label is also the state that save and cancel
 * read to tell an insertion from a change. A change of the code text reruns Mostra_Arvore_NCM,
 * which replaces the description, so a method that fills in both has to set the code first.
 */
#include "registry/products/forms/TF_NCM.h"

#include "registry/products/NCM.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace pellurix {

namespace {
// These words are shown to the user and also compared as state, since operacao() reads the label
// back. Text written to the label by another route than definirOperacao would leave the mode of
// the base class out of step.
const QString kConsultando = QStringLiteral("CONSULTANDO");
const QString kIncluindo = QStringLiteral("INCLUINDO");
const QString kAlterando = QStringLiteral("ALTERANDO");
const QString kDireito = QStringLiteral("NF_EMITIR");

// The control names given here, C_NCM and M_Descricao, are the keys that the methods below pass to
// controle, texto and definirTexto, so a rename must be made in both places.
DefinicaoCadastro definicaoNCM()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_NCM");
    d.formulario = QStringLiteral("F_NCM");
    d.titulo = QStringLiteral("Cadastro de NCM (F_NCM) ");
    d.grupo = QStringLiteral(" NCM ");
    d.tabela = QStringLiteral("NCM");
    d.colunaChave = QStringLiteral("COD_NCM");
    d.regraChave = RegraChave::Digitada;
    d.chave = { QStringLiteral("COD_NCM"), QStringLiteral("C_NCM"), QStringLiteral("Código NCM"), TipoCampo::Maiusculo,
        8, {} };
    d.campos = { { QStringLiteral("DESCRICAO"), QStringLiteral("M_Descricao"), QStringLiteral("Descrição"),
        TipoCampo::Memo, 1100, {} } };
    d.colunaNome = QStringLiteral("DESCRICAO");
    return d;
}
} // namespace

TF_NCM::TF_NCM(QWidget* pai)
    : TF_CadastroPadrao(definicaoNCM(), pai)
{
    // The cast is unchecked: it relies on the base class having built the key control as a
    // TEditRegras, just as the one further down relies on GrupoCampos having a QFormLayout.
    auto* codigo = static_cast<TEditRegras*>(controle(QStringLiteral("C_NCM")));
    codigo->restringirA(QStringLiteral("0123456789"));
    Operacao = new QLabel(GrupoCampos);
    Operacao->setObjectName(QStringLiteral("Operacao"));
    Operacao->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    M_DescricaoCompletaNaoGravavel = new QPlainTextEdit(GrupoCampos);
    M_DescricaoCompletaNaoGravavel->setObjectName(QStringLiteral("M_DescricaoCompletaNaoGravavel"));
    M_DescricaoCompletaNaoGravavel->setFont(QFont(QStringLiteral("Courier New"), 9));
    M_DescricaoCompletaNaoGravavel->setReadOnly(true);
    M_DescricaoCompletaNaoGravavel->setMinimumSize(560, 160);
    auto* campos = static_cast<QFormLayout*>(GrupoCampos->layout());
    campos->insertRow(0, QString(), Operacao);
    campos->addRow(QStringLiteral("Seção / Capítulo"), M_DescricaoCompletaNaoGravavel);
    controle(QStringLiteral("M_Descricao"))->setMinimumSize(560, 90);

    // textChanged fires for text set by code as well as for typing, so definirTexto on C_NCM also
    // rebuilds the tree and the description unless signals are blocked.
    connect(codigo, &QLineEdit::textChanged, this, [this] { Mostra_Arvore_NCM(); });
    connect(codigo, &QLineEdit::editingFinished, this, [this, codigo] {
        const QString digitos = Somente_Digitos(codigo->text().trimmed());
        // The comparison is with the untrimmed text, so surrounding spaces alone cause a rewrite.
        // Text that is already clean is left as it is.
        if (digitos != codigo->text())
            codigo->setText(digitos);
    });
    HabilitaEdit(QStringLiteral("D"));
    definirOperacao(kConsultando);
}

QString TF_NCM::operacao() const
{
    return Operacao->text();
}

void TF_NCM::definirOperacao(const QString& operacao)
{
    Operacao->setText(operacao);
    // Consulting, like any other operation that is neither inserting nor changing, gives the base
    // class an empty mode.
    definirModo(operacao == kIncluindo ? QStringLiteral("INSERCAO")
            : operacao == kAlterando   ? QStringLiteral("EDICAO")
                                       : QString());
}

void TF_NCM::HabilitaEdit(const QString& modo)
{
    TF_CadastroPadrao::HabilitaEdit(modo);
    // Mode "A" is the one that opens the code; another mode closes it, whatever the base class did
    // with it. BtnEditarClick closes it again after asking for "A".
    if (QWidget* codigo = controle(QStringLiteral("C_NCM")))
        codigo->setEnabled(modo == QLatin1String("A"));
    // The tree text stays enabled so that it can be scrolled and copied in every mode, and
    // read-only so that it is never typed over.
    if (M_DescricaoCompletaNaoGravavel) {
        M_DescricaoCompletaNaoGravavel->setEnabled(true);
        M_DescricaoCompletaNaoGravavel->setReadOnly(true);
    }
}

void TF_NCM::Mostra_Arvore_NCM()
{
    const QString codigo = texto(QStringLiteral("C_NCM"));
    M_DescricaoCompletaNaoGravavel->setPlainText(Arvore_NCM(codigo));
    // Typing the code discards a description typed before it.
    QString descricao;
    // Only a code of 8 or more characters has its description fetched: 0101 shows the tree and a
    // blank description, while 01012100 is looked up. A full code that is not found leaves just
    // the line break.
    if (codigo.trimmed().size() > 7)
        descricao = QLatin1Char('\n') + Descricao_NCM(codigo.trimmed()).value_or(QString());
    definirTexto(QStringLiteral("M_Descricao"), descricao);
}

void TF_NCM::BtnNovoClick()
{
    if (!Verifica_Acesso(kDireito, true))
        return;
    if (ExibeMsg(QStringLiteral("IMPORTANTE TERMO: Você concorda que o novo NCM que deseja cadastrar é de sua inteira "
                                "responsabilidade ?|MSG-29012016160954|Ou seja: Você deve cadastrar um NCM válido que "
                                "exista realmente, pois não podemos garantir que sua NF será enviada apenas pelo fato "
                                "do NCM ter sido cadastrado aqui.  Você concorda ?"),
            QStringLiteral("CADASTRAR NCM"), MsgPergunta)
        == RespNao)
        return;
    definirEstado(EstadoCadastro::Editando);
    HabilitaEdit(QStringLiteral("A"));
    LimpaCampos();
    focarNoInicio(QStringLiteral("C_NCM"));
    definirOperacao(kIncluindo);
}

void TF_NCM::BtnEditarClick()
{
    if (!Verifica_Acesso(kDireito, true))
        return;
    if (texto(QStringLiteral("C_NCM")).trimmed() == kNcmGenerico) {
        ExibeMsg(QStringLiteral("Não é possível alterar o NCM genérico (00000000)."), QStringLiteral("NCM GENÉRICO"),
            MsgInformacao);
        return;
    }
    definirEstado(EstadoCadastro::Editando);
    HabilitaEdit(QStringLiteral("A"));
    focarNoInicio(QStringLiteral("M_Descricao"));
    // HabilitaEdit("A") has just opened the code, but the key must stay as it is while an existing
    // record is changed.
    controle(QStringLiteral("C_NCM"))->setEnabled(false);
    definirOperacao(kAlterando);
}

void TF_NCM::BtnGravarClick()
{
    const QString descricao = texto(QStringLiteral("M_Descricao"));
    const QString codigo = texto(QStringLiteral("C_NCM")).trimmed();
    {
        // Trimming the code in its field keeps the description typed.
        const QSignalBlocker bloqueio(controle(QStringLiteral("C_NCM")));
        definirTexto(QStringLiteral("C_NCM"), codigo);
    }
    const bool inserindo = operacao() == kIncluindo;
    if (const auto aviso = Valida_NCM(codigo, descricao, inserindo)) {
        // The match is on the title text, so it must stay equal to the one Valida_NCM gives.
        // Emptying the code with signals on also runs Mostra_Arvore_NCM, which clears the
        // description.
        if (aviso->titulo == QLatin1String("DUPLICIDADE DE NCM"))
            definirTexto(QStringLiteral("C_NCM"), QString());
        avisar(*aviso);
        return;
    }
    if (Secao_NCM(codigo)
        && ExibeMsg(QStringLiteral("Antes de gravar, preciso saber se você concorda que não está cadastrando um NCM "
                                   "válido MSG-23012016112946, você deve estar cadastrando uma seção ou capítulo de "
                                   "NCM pois o mesmo não possui os 8 dígitos necessários e não poderá ser utilizado em "
                                   "um produto ou NF-e ou NFC-e.|VOCÊ COMPREENDE E CONCORDA ?"),
               QStringLiteral("O CADASTRO NÃO É DE UM NCM VÁLIDO"), MsgPergunta)
            != RespSim) {
        focarNoInicio(QStringLiteral("C_NCM"));
        return;
    }
    // Saving while consulting goes through the checks above but stops here, before anything is
    // written.
    if (operacao() != kIncluindo && operacao() != kAlterando)
        return;
    // The description is shown as it is stored.
    definirTexto(QStringLiteral("M_Descricao"), Descricao_NCM_Gravavel(descricao));
    // Both handlers return before the state changes below, so after a failure the screen stays in
    // its editing operation with the text still there. AbortoSilencioso ends the save without a
    // message.
    try {
        Grava_NCM(codigo, descricao, inserindo);
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), QStringLiteral("ERRO GRAVANDO NCM"),
            MsgErro);
        return;
    }
    definirEstado(EstadoCadastro::Navegando);
    HabilitaEdit(QStringLiteral("D"));
    definirOperacao(kConsultando);
}

void TF_NCM::BtnCancelarClick()
{
    // The stored description is read first, while the code is still in its field. Cancelling a
    // change puts it back over the edited text, or leaves the text if no record is found;
    // cancelling an insertion clears the fields.
    const std::optional<QString> guardada = Descricao_NCM(texto(QStringLiteral("C_NCM")).trimmed());
    if (operacao() != kIncluindo) {
        definirEstado(EstadoCadastro::Navegando);
        if (guardada)
            definirTexto(QStringLiteral("M_Descricao"), *guardada);
    } else {
        definirEstado(EstadoCadastro::Ocioso);
        LimpaCampos();
    }
    HabilitaEdit(QStringLiteral("D"));
    definirOperacao(kConsultando);
}

void TF_NCM::BtnExcluirClick()
{
    if (!Verifica_Acesso(kDireito, true))
        return;
    const QString codigo = texto(QStringLiteral("C_NCM")).trimmed();
    if (codigo == kNcmGenerico) {
        ExibeMsg(QStringLiteral("Não é possível excluir o NCM genérico (00000000)."), QStringLiteral("NCM GENÉRICO"),
            MsgInformacao);
        return;
    }
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir este NCM ?|MSG-24012016113011|Ele não poderá ser utilizado "
                                "mais nos cadastros de produtos nem nas NFe / NFCe."),
            QStringLiteral("EXCLUIR NCM"), MsgPergunta)
        != RespSim)
        return;
    // The fields are cleared only after Exclui_NCM returns normally; an exception leaves the
    // record on screen.
    try {
        Exclui_NCM(codigo);
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO AO EXCLUIR NCM"), MsgErro);
        return;
    }
    definirEstado(EstadoCadastro::Ocioso);
    LimpaCampos();
    HabilitaEdit(QStringLiteral("D"));
}

void TF_NCM::BtnConsultarClick()
{
    const QString campoCodigo = QStringLiteral("TabNCM_CodigosCOD_NCM");
    const QString campoDescricao = QStringLiteral("TabNCM_CodigosDESCRICAO");
    const RespostaConsulta r
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_NCM"), {}, { campoCodigo, campoDescricao } });
    if (r.resultado == ResultadoOK) {
        LimpaCampos();
        const QString codigo = r.campos.value(campoCodigo).toString().trimmed();
        if (!codigo.isEmpty()) {
            HabilitaEdit(QStringLiteral("D"));
            // Setting the code triggers Mostra_Arvore_NCM, which writes its own description with a
            // leading line break. The description from the look-up must therefore come after it,
            // or it would be overwritten.
            definirTexto(QStringLiteral("C_NCM"), codigo);
            definirTexto(QStringLiteral("M_Descricao"), r.campos.value(campoDescricao).toString());
            definirEstado(EstadoCadastro::Navegando);
        }
    }
    definirOperacao(kConsultando);
}

} // namespace pellurix
