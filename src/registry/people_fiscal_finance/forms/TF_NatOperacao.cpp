/*
 * Keeps the natures of operation, taking layout, states and rights from the shared register screen
 * but reading, numbering, saving and deleting through calls of its own. registroDaTela and
 * mostrarNatureza carry a record between the fields and RegistroNatureza, and carregar shows a
 * stored one. New and Edit lead to Editando, Save and Cancel to Navegando, and a finished deletion
 * to Ocioso. The two check boxes stand outside the shared definition, so they are cleared, filled
 * and locked here, and only editing a system nature unlocks them.
 */
#include "registry/people_fiscal_finance/forms/TF_NatOperacao.h"

#include "registry/people_fiscal_finance/NaturezasCadastro.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace pellurix {

namespace {
const QString kCodigo = QStringLiteral("edCodigo");
const QString kDescricao = QStringLiteral("edDesc");
const QString kTransacaoCancelada = QStringLiteral(u"|A Transação será cancelada");
const QString kTituloExclusao = QStringLiteral(u"EXCLUSÃO DE NATUREZA DE OPERAÇÃO");

DefinicaoCadastro definicaoNaturezas()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_NatOperacao");
    d.formulario = QStringLiteral("F_NatOperacao");
    d.titulo = QStringLiteral(u"Cadastro de Natureza da Operação (F_NatOperacao)");
    d.tabela = QStringLiteral("NAT_OPERACAO_NOVA");
    d.colunaChave = QStringLiteral("CODIGO");
    // The code is never typed: the system gives it.
    d.regraChave = RegraChave::MaiorMaisUm;
    d.chave = { QStringLiteral("CODIGO"), kCodigo, QStringLiteral(u"Código:"), TipoCampo::Texto, 3, {} };
    d.campos
        = { { QStringLiteral("DESCRICAO"), kDescricao, QStringLiteral(u"Descrição:"), TipoCampo::Maiusculo, 60, {} },
              { QStringLiteral("FINALIDADE"), QStringLiteral("cbFinalidade"), QStringLiteral("Finalidade"),
                  TipoCampo::Lista, 20, {}, Finalidades_CFOP() } };
    d.colunaNome = QStringLiteral("DESCRICAO");
    d.prefixoDireitos = QStringLiteral("NOP");
    d.consulta = QStringLiteral("TF_Cons_NatOperacao");
    d.prefixoConsulta = QStringLiteral("TabNatOperacao");
    return d;
}
} // namespace

TF_NatOperacao::TF_NatOperacao(QWidget* pai)
    : TF_CadastroPadrao(definicaoNaturezas(), pai)
{
    // The base builds this combo from the definition, so the name here must match the one in
    // definicaoNaturezas; otherwise the pointer is null and the first clearing fails.
    cbFinalidade = qobject_cast<QComboBox*>(controle(QStringLiteral("cbFinalidade")));
    cbDisponivel = new QCheckBox(QStringLiteral(u"Disponível para Criar Novo"), GrupoCampos);
    cbDisponivel->setObjectName(QStringLiteral("cbDisponivel"));
    cbEditavel = new QCheckBox(QStringLiteral(u"Editável pelo Usuário"), GrupoCampos);
    cbEditavel->setObjectName(QStringLiteral("cbEditavel"));
    if (auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout())) {
        campos->addRow(QString(), cbDisponivel);
        campos->addRow(QString(), cbEditavel);
    }
    for (QCheckBox* c : { cbDisponivel, cbEditavel })
        c->setEnabled(false);
    // A base constructor cannot reach this class's override, so the first clearing is done here,
    // once all three controls exist.
    LimpaCampos();
}

RegistroNatureza TF_NatOperacao::registroDaTela() const
{
    return RegistroNatureza { texto(kCodigo).trimmed(), texto(kDescricao), cbFinalidade->currentText(),
        cbDisponivel->isChecked(), cbEditavel->isChecked() };
}

void TF_NatOperacao::mostrarNatureza(const RegistroNatureza& r)
{
    definirTexto(kCodigo, r.codigo);
    definirTexto(kDescricao, r.descricao);
    // The stored purpose is trimmed so that padding does not spoil the exact match. A text not in
    // the list gives -1, which leaves the combo with no choice.
    cbFinalidade->setCurrentIndex(cbFinalidade->findText(r.finalidade.trimmed(), Qt::MatchExactly));
    cbDisponivel->setChecked(r.disponivelParaCriarNovo);
    cbEditavel->setChecked(r.editavelPeloUsuario);
}

void TF_NatOperacao::carregar(const QString& codigo)
{
    // Clearing first means that a code Le_Natureza does not find leaves blank fields, not the
    // record shown before.
    LimpaCampos();
    if (const auto guardada = Le_Natureza(codigo))
        mostrarNatureza(*guardada);
}

void TF_NatOperacao::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    // The boxes are null until the constructor body creates them, and cbFinalidade is set just
    // before them, so this one test covers all three.
    if (!cbDisponivel)
        return;
    cbFinalidade->setCurrentIndex(-1);
    cbDisponivel->setChecked(false);
    cbEditavel->setChecked(false);
}

void TF_NatOperacao::HabilitaEdit(const QString& modo)
{
    TF_CadastroPadrao::HabilitaEdit(modo);
    // The check boxes keep their own state: only the technician frees them.
    if (cbDisponivel && modo == QLatin1String("D"))
        for (QCheckBox* c : { cbDisponivel, cbEditavel })
            c->setEnabled(false);
}

void TF_NatOperacao::BtnNovoClick()
{
    if (!direito(ComandoCadastro::Novo))
        return;
    LimpaCampos();
    // No value means that no code is left to give; the fields stay blank and the screen does not
    // enter editing.
    const std::optional<QString> proximo = Proxima_Natureza();
    if (!proximo) {
        ExibeMsg(QStringLiteral(u"Não é possível cadastrar mais Naturezas.|Número máximo de Naturezas da Operação "
                                u"atingido (999).||Altere ou remova uma Natureza não utilizada para cadastrar uma "
                                u"nova."),
            QStringLiteral(u"INCLUSÃO DE NATUREZA DA OPERAÇÃO"), MsgErro);
        LimpaCampos();
        return;
    }
    definirTexto(kCodigo, *proximo);
    // A new nature starts as not available for creating and editable by the user. registroDaTela
    // reads a box whether it is enabled or not, so these values are saved even while the boxes are
    // locked.
    cbDisponivel->setChecked(false);
    cbEditavel->setChecked(true);
    definirEstado(EstadoCadastro::Editando);
    HabilitaEdit(QStringLiteral("A"));
    definirModo(QStringLiteral("INSERCAO"));
    cbFinalidade->setFocus(Qt::OtherFocusReason);
}

void TF_NatOperacao::BtnEditarClick()
{
    const RegistroNatureza r = registroDaTela();
    if (r.codigo.isEmpty() || !direito(ComandoCadastro::Alterar))
        return;
    // The test takes the whole record, not just the code. When it holds, a refused authorization
    // returns before any state changes, so the record stays on screen as it was.
    if (Natureza_Do_Sistema(r)) {
        ExibeMsg(QStringLiteral(u"Naturezas de Código até 800 são de uso exclusivo do sistema.|Será solicitado Acesso "
                                u"Restrito QUORVANE. "),
            QStringLiteral(u"ATENÇÃO"), MsgInformacao);
        if (!Autoriza_Alteracao_Natureza(r))
            return;
    }
    definirEstado(EstadoCadastro::Editando);
    HabilitaEdit(QStringLiteral("A"));
    // This comes after HabilitaEdit, whose "A" mode leaves the boxes alone; they stay free until a
    // later call with "D" locks them again.
    if (Natureza_Do_Sistema(r))
        for (QCheckBox* c : { cbDisponivel, cbEditavel })
            c->setEnabled(true);
    definirModo(QStringLiteral("EDICAO"));
    focarNoInicio(kDescricao);
}

void TF_NatOperacao::BtnGravarClick()
{
    RegistroNatureza r = registroDaTela();
    // Saving may change the code in r, so the one on screen is kept to be put back if the save
    // fails.
    const QString codigoAntes = r.codigo;
    if (const auto aviso = Valida_Natureza(r)) {
        avisar(*aviso);
        return;
    }
    try {
        Grava_Natureza(r);
    } catch (const std::exception& erro) {
        // The screen stays in editing with what was typed, so the user can correct it and save
        // again.
        definirTexto(kCodigo, codigoAntes);
        ExibeMsg(textoDoErro(erro) + kTransacaoCancelada, QStringLiteral(u"ERRO GRAVAR NATUREZA OPERAÇÃO"), MsgErro);
        return;
    }
    definirTexto(kCodigo, r.codigo);
    definirEstado(EstadoCadastro::Navegando);
    HabilitaEdit(QStringLiteral("D"));
    definirModo(QStringLiteral("DESABILITADO"));
}

void TF_NatOperacao::BtnCancelarClick()
{
    // Cancelling reads the stored record again, which drops the typed changes. For a new nature
    // not yet saved there is nothing to find, and the fields end up blank.
    carregar(texto(kCodigo));
    definirEstado(EstadoCadastro::Navegando);
    HabilitaEdit(QStringLiteral("D"));
    definirModo(QStringLiteral("DESABILITADO"));
}

void TF_NatOperacao::BtnExcluirClick()
{
    const RegistroNatureza r = registroDaTela();
    // This refusal comes before the check of rights, so a protected nature gets its message
    // whatever the user's rights are.
    if (Natureza_Protegida(r.codigo)) {
        ExibeMsg(QStringLiteral(u"Esta Natureza de Operação não pode ser excluída pois é necessária ao "
                                u"sistema.|MSG-24072023155799"),
            kTituloExclusao, MsgErro);
        return;
    }
    if (!direito(ComandoCadastro::Excluir))
        return;
    // An invoice that uses the nature does not block the deletion; it only changes the question.
    // With none found, code 805 and description VENDA give "805 - VENDA?" after the bar; otherwise
    // the invoice number is shown.
    const QString nf = NF_Com_Natureza(r.codigo);
    const QString pergunta = nf.isEmpty()
        ? QStringLiteral(u"Deseja realmente excluir a Natureza da Operação |") + r.codigo + QStringLiteral(" - ")
            + r.descricao + QStringLiteral("?")
        : QStringLiteral(u"Encontrado NF com esta Natureza de Operação:||NR NF ...... = ") + nf
            + QStringLiteral(u"||Prosseguir com a exclusão não vai impedir que você reimprima essa(s) NF’s.||O que "
                             u"deseja fazer?");
    if (ExibeMsg(pergunta, QStringLiteral("EXCLUIR NATUREZA"), MsgPergunta) != RespSim)
        return;
    try {
        Exclui_Natureza(r);
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + kTransacaoCancelada, kTituloExclusao, MsgErro);
        return;
    }
    LimpaCampos();
    HabilitaEdit(QStringLiteral("D"));
    definirEstado(EstadoCadastro::Ocioso);
}

void TF_NatOperacao::BtnConsultarClick()
{
    if (!direito(ComandoCadastro::Consultar))
        return;
    // The field name is the definition's prefixoConsulta, TabNatOperacao, followed by the column
    // CODIGO; a change to the prefix must be made here too.
    const QString campo = QStringLiteral("TabNatOperacaoCODIGO");
    const RespostaConsulta resposta = Abre_Consulta(PedidoConsulta { definicao().consulta, {}, { campo } });
    if (resposta.resultado != ResultadoOK)
        return;
    // Only the code is taken from the look-up; the rest is read from the stored record, which also
    // supplies the two check boxes.
    carregar(resposta.campos.value(campo).toString());
    HabilitaEdit(QStringLiteral("D"));
    definirEstado(EstadoCadastro::Navegando);
}

} // namespace pellurix
