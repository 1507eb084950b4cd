// Window behaviour of the order screen: the recovery panel's colour under the mouse, the wheel over the grids,
// and the document functions that open other subsystems' screens (receivables, pre-dated cheques, NFC-e manager).
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/consultas/Consultas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QWheelEvent>

namespace pellurix {

namespace {

const QString kVerdeDinheiro = QStringLiteral("#c0dcc0");

void pintaRecuperacao(QPushButton* botao, bool sobMouse)
{
    const QString fundo = sobMouse ? QStringLiteral("palette(highlight)") : kVerdeDinheiro;
    const QString texto = sobMouse ? QStringLiteral("palette(highlighted-text)") : QStringLiteral("black");
    botao->setStyleSheet(QStringLiteral("background: ") + fundo + QStringLiteral("; color: ") + texto
        + QStringLiteral("; font-weight: bold; padding: 6px;"));
}

} // namespace

void TF_Ped010_Dados_Entra::instalaFiltrosJanela()
{
    // The wheel over either grid moves their selection as the arrows do, never their scroll bar.
    GridItens->viewport()->installEventFilter(this);
    pnConsulta->viewport()->installEventFilter(this);
    pnRecuperar->setAttribute(Qt::WA_Hover);
    pnRecuperar->installEventFilter(this);
    btnRecuperar->installEventFilter(this);
    pintaRecuperacao(btnRecuperar, false);
}

bool TF_Ped010_Dados_Entra::filtroJanela(QObject* objeto, QEvent* evento)
{
    if ((objeto == pnRecuperar || objeto == btnRecuperar)
        && (evento->type() == QEvent::Enter || evento->type() == QEvent::Leave)) {
        // Entering the panel highlights it; leaving it (for the items tab) brings the green back.
        pintaRecuperacao(btnRecuperar, evento->type() == QEvent::Enter);
        return false;
    }
    if (evento->type() == QEvent::Wheel && (objeto == GridItens->viewport() || objeto == pnConsulta->viewport())) {
        const int delta = static_cast<QWheelEvent*>(evento)->angleDelta().y();
        return delta != 0 && rodaDoMouse(delta > 0 ? -1 : 1);
    }
    return false;
}

bool TF_Ped010_Dados_Entra::funcaoOutraTela(const QString& palavra)
{
    struct Tela {
        const char* palavra;
        const char* direito; // empty: none
        const char* formulario;
    };
    static const Tela telas[] = {
        { "GERENCIADOR_NFE", "", "TF_NFc000_Gerenciador" },
        { "CONTAS_RECEBER", "DPR_CONS", "TF_Cons_DupReceb" },
        { "CHEQUE_PRE_DATADO", "CPRE_CONS", "TF_Cons_CheqPre" },
    };
    for (const Tela& t : telas) {
        if (palavra != QLatin1String(t.palavra))
            continue;
        const QString direito = QString::fromLatin1(t.direito);
        if (!direito.isEmpty() && !Verifica_Acesso(direito, true))
            return true;
        const QString formulario = QString::fromLatin1(t.formulario);
        // These screens belong to subsystems that register them when they are part of the installation.
        if (Formulario_Consulta_Registrado(formulario))
            Abre_Consulta(PedidoConsulta { formulario, {}, {} });
        else
            ExibeMsg(QStringLiteral("Esta função ainda não está disponível nesta instalação."),
                QStringLiteral("FUNÇÕES"), MsgInformacao);
        return true;
    }
    return false;
}

} // namespace pellurix
