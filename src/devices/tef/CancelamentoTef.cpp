#include "devices/tef/CancelamentoTef.h"

#include "devices/ImpressoraFiscal.h"
#include "devices/tef/ComprovanteTef.h"
#include "devices/tef/EstadoTef.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tef/TrocaTef.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::tef {

int Confirma_Cancelamento_Tef(const DadosCancelamentoTef& dados)
{
    const QString titulo = QStringLiteral("TRANSF. ELETR. DE FUNDOS");
    if (ECF_CupomAberto())
        ECF_CancelaUltimoCupom(nullptr);
    if (ECF_ComprovanteVinculadoAberto())
        ECF_FechaComprovanteVinculado();
    if (!TEF_VerificaGerenciadorAtivo(1))
        return 0;
    if (dados.valor == Decimal()) {
        ExibeMsg(QStringLiteral("Dados da transação inválido.! | Valor deve ser informado."), titulo, MsgErro);
        return -1;
    }
    const int rede = TEF_AdministradoraDoGerenciador(dados.tipoGerenciador);
    TEF_InicializaTransacao(rede);
    TEF_LimpaTransacoes();
    EstadoTef& e = estadoTef();
    e.iLinhaTEFAtual = 1;
    e.parcelasImp[0] = ParcelaImpTef { 0, 1, QString(), QString(), QDate(), Decimal() };
    e.cancelamento.valor = dados.valor;
    e.cancelamento.rede = rede;
    e.cancelamento.nsu = dados.transacao.left(12);
    e.cancelamento.data = dados.data;
    e.cancelamento.hora = dados.hora;
    if (!TEF_CancelaTransacao(1)) {
        ExibeMsg(QStringLiteral("Não foi possível cancelar transação de TEF."), titulo, MsgAviso);
        return 0;
    }
    e.parcelasImp[0].valor = dados.valor;
    if (TEF_ImprimeComprovante(0, QString(), true) != 1) {
        ExibeMsg(QStringLiteral("Não foi possível imprimir o cupom de TEF."), titulo, MsgAviso);
        return 0;
    }
    TEF_ConfirmaTransacao(1);
    TEF_FinalizaArquivos(1);
    return 1;
}

} // namespace pellurix::tef
