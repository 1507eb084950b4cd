// The movement fields of the cash-movement screen: loading the current line, new, change, save, cancel,
// delete and the express buttons.
#include "finance/cash/forms/TF_Caixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pellurix {

// The text boxes become read-only rather than disabled, so their contents can still be selected
// and copied. A check box has no read-only mode, so it is disabled. The account handlers test
// isReadOnly, so this call also switches the account look-up on and off.
void TF_Caixa::camposEditaveis(bool sim)
{
    for (QLineEdit* c : { EdConta, EdFilial, EdHistorico, EdValor })
        c->setReadOnly(!sim);
    ChkExtraCaixa->setEnabled(sim);
}

// Emptying the movement number matters most: an empty number is what marks the fields as a new
// movement when they are saved or cancelled.
void TF_Caixa::limparCampos()
{
    for (QLineEdit* c : { EdNrLcto, EdConta, EdNomeConta, EdFilial, EdNomeFilial, EdHistorico, EdDescricao })
        c->clear();
    EdValor->setText(QStringLiteral("0,00"));
    ChkExtraCaixa->setChecked(false);
}

// Switches between editing and resting. Delete depends on the movement number, so callers must
// fill or clear EdNrLcto before calling this.
void TF_Caixa::estadoGravacao(bool editando)
{
    BtnGravar->setEnabled(editando);
    BtnCancelar->setEnabled(editando);
    BtnNovo->setEnabled(!editando);
    BtnExcluir->setEnabled(!editando && m_aberto && !EdNrLcto->text().isEmpty());
    BtnSair->setEnabled(!editando);
}

void TF_Caixa::carregarLinha()
{
    const int linha = Grid->currentRow();
    if (linha < 0 || linha >= m_demonstrativo.linhas.size())
        return;
    const LinhaCaixa& l = m_demonstrativo.linhas[linha];
    const bool movimento = l.id > 0;
    // Lines without an id above 0 have no movement behind them. The opening balance can have one
    // but is kept from change, in whatever case its description is written.
    const bool editavel = movimento && m_aberto && l.descricao.toUpper() != QLatin1String("SALDO ANTERIOR");
    BtnExcluir->setEnabled(editavel);
    BtnEditar->setEnabled(editavel);
    BtnGravar->setEnabled(movimento && m_aberto);
    BtnCancelar->setEnabled(movimento && m_aberto);
    EdDescricao->setText(l.descricao);
    if (!editavel) {
        for (QLineEdit* c : { EdNrLcto, EdConta, EdNomeConta, EdFilial, EdNomeFilial, EdHistorico, EdValor })
            c->clear();
        ChkExtraCaixa->setChecked(false);
        camposEditaveis(false);
        return;
    }
    camposEditaveis(true);
    EdNrLcto->setText(QString::number(l.id));
    EdConta->setText(l.numeroConta);
    EdNomeConta->setText(Nome_Conta_Caixa(l.numeroConta));
    EdFilial->setText(l.filial);
    EdNomeFilial->setText(Nome_Filial(l.filial.toInt()));
    EdHistorico->setText(l.descricao);
    ChkExtraCaixa->setChecked(l.extraCaixa == QLatin1String("S"));
    // A line shows its amount in one of two columns: with entrada empty and saida "35,00", the box
    // shows 35,00.
    EdValor->setText(l.entrada.isEmpty() ? l.saida : l.entrada);
}

// A refused right leaves the screen unchanged, which LancamentoExpresso relies on. The branch is
// filled in after limparCampos, which would otherwise wipe it.
void TF_Caixa::BtnNovoClick()
{
    if (!Verifica_Acesso(QStringLiteral("LCX_NOVO"), true))
        return;
    estadoGravacao(true);
    BtnExcluir->setEnabled(false);
    m_estado = QStringLiteral("INSERCAO");
    camposEditaveis(true);
    limparCampos();
    EdFilial->setText(QString::number(RegrasCaixa::ler().filialDoCaixa(sessao().iCodigoFilial)));
    EdNomeFilial->setText(Nome_Filial(EdFilial->text().toInt()));
    EdConta->setFocus();
}

void TF_Caixa::mostrarConta(int conta)
{
    EdNomeConta->setText(Nome_Conta_Caixa(QString::number(conta)));
}

// A known code just shows its name; an unknown one opens the look-up. Leaving the look-up without
// a choice gives 0 and keeps the typed text.
void TF_Caixa::contaDigitada()
{
    if (EdConta->isReadOnly())
        return;
    const QString nome = Nome_Conta_Caixa(EdConta->text());
    if (!nome.isEmpty()) {
        EdNomeConta->setText(nome);
        return;
    }
    // The look-up hands back the chosen account's code; its name is read as for a typed code.
    const int conta = Consulta_Conta_Caixa(0);
    if (conta == 0)
        return;
    EdConta->setText(QString::number(conta));
    EdNomeConta->setText(Nome_Conta_Caixa(EdConta->text()));
}

// Cancelling first drops any edit in progress and leaves the save button disabled. If it is
// enabled after BtnNovoClick, the new movement was allowed; otherwise the method stops. Name and
// history are filled here because setText does not emit editingFinished.
void TF_Caixa::LancamentoExpresso(int conta)
{
    BtnCancelarClick();
    BtnNovoClick();
    if (!BtnGravar->isEnabled())
        return;
    EdConta->setText(QString::number(conta));
    mostrarConta(conta);
    EdHistorico->setText(EdNomeConta->text() + QLatin1Char(' '));
    EdValor->setFocus();
    EdValor->selectAll();
}

// Each refusal returns before the first change of state, so a refused edit leaves fields and
// buttons as they were.
void TF_Caixa::BtnEditarClick()
{
    if (!Verifica_Acesso(QStringLiteral("LCX_EDIT"), true))
        return;
    if (RegrasCaixa::ler().dataCaixa == QLatin1String("S")) {
        if (!m_dia.data.isValid()) {
            ExibeMsg(QStringLiteral("Você deve consultar um documento antes de editar. A data do caixa não pode ser em "
                                    "branco."),
                QStringLiteral("ERRO DATA DO CAIXA"), MsgErro);
            return;
        }
        if (!Verifica_Caixa_Aberto(EdDataCaixa->text(), {}, false, m_dia.operador))
            return;
    }
    bool ok = false;
    const qint64 chave = EdNrLcto->text().toLongLong(&ok);
    if (ok && !Lancamento_Caixa_Pode_Mudar(chave, QStringLiteral("ALTERAR MOV. CAIXA")))
        return;
    estadoGravacao(true);
    BtnExcluir->setEnabled(false);
    m_estado = QStringLiteral("EDICAO");
    camposEditaveis(true);
    EdConta->setFocus();
    EdConta->setCursorPosition(0);
}

// Passes the texts exactly as typed, with no conversion here. For a new movement the number is
// empty.
LancamentoCaixa TF_Caixa::lancamento() const
{
    return { EdNrLcto->text(), EdConta->text(), EdFilial->text(), EdHistorico->text(), EdValor->text(),
        ChkExtraCaixa->isChecked() };
}

void TF_Caixa::BtnGravarClick()
{
    // F12 and Enter in the history come here without going through the button, so its enabled
    // state is checked again.
    if (!BtnGravar->isEnabled())
        return;
    const ResultadoLancamentoCaixa r = Grava_Lancamento_Caixa(m_dia, lancamento());
    // Without a key nothing was saved: the screen stays in editing with the typed values, and the
    // focus goes to the field named in the result. An unlisted name gives a null pointer and moves
    // no focus.
    if (!r.chave) {
        const QHash<QString, QLineEdit*> campos { { QStringLiteral("CONTA"), EdConta },
            { QStringLiteral("FILIAL"), EdFilial }, { QStringLiteral("HISTORICO"), EdHistorico },
            { QStringLiteral("VALOR"), EdValor } };
        if (QLineEdit* c = campos.value(r.campo))
            c->setFocus();
        return;
    }
    EdNrLcto->setText(QString::number(*r.chave));
    btnAtualizarClick();
    estadoGravacao(false);
    m_estado = QStringLiteral("DESABILITADO");
    camposEditaveis(false);
    limparCampos();
    // Comes last because it may unlock the fields again for an editable line. With no current row
    // it returns at once, and the boxes stay empty and locked.
    carregarLinha();
}

// A movement with a number is read back from storage, undoing what was typed; a new one, or one no
// longer found, is cleared.
void TF_Caixa::BtnCancelarClick()
{
    bool ok = false;
    const qint64 chave = EdNrLcto->text().toLongLong(&ok);
    const std::optional<LancamentoCaixa> gravado = ok ? Le_Lancamento_Caixa(chave) : std::nullopt;
    if (gravado) {
        EdConta->setText(gravado->conta);
        mostrarConta(gravado->conta.toInt());
        EdFilial->setText(gravado->filial);
        EdNomeFilial->setText(Nome_Filial(gravado->filial.toInt()));
        EdHistorico->setText(gravado->historico);
        EdValor->setText(gravado->valor);
        ChkExtraCaixa->setChecked(gravado->extraCaixa);
    } else
        limparCampos();
    // Runs after the fields are settled, so delete stays disabled when the number was cleared.
    estadoGravacao(false);
    m_estado = QStringLiteral("DESABILITADO");
    camposEditaveis(false);
}

void TF_Caixa::BtnExcluirClick()
{
    bool ok = false;
    const qint64 chave = EdNrLcto->text().toLongLong(&ok);
    if (!ok || EdConta->text().trimmed().isEmpty())
        return;
    if (!Exclui_Lancamento_Caixa(m_dia, chave))
        return;
    BtnNovo->setEnabled(true);
    BtnExcluir->setEnabled(false);
    m_estado = QStringLiteral("BROWSER");
    // Clearing must come before the rebuild, which reloads the same row position. If row 3 was
    // deleted and the lines below moved up, row 3 now shows the former row 4; clearing afterwards
    // would blank it.
    limparCampos();
    camposEditaveis(false);
    btnAtualizarClick();
}

} // namespace pellurix
