#pragma once

#include "finance/receivables_payables/BaixaDuplicata.h"
#include "platform/Relogio.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/DiaDeCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

// The shifts of today's shop floor a sample sale (VendaExemplo.h) lives through: the register checked, shifts opened
// in turn, the sale's first slip received in cash in one of them.
namespace pellurix::teste {

inline DiaDeCaixa turnoDeHoje(const char* turno)
{
    return { plataforma::hoje(), QString::fromLatin1(turno), QStringLiteral("LOJA"), {} };
}

// The register checked ("Geral-Data_Caixa" "S") and that shift of today opened, its box answered: true when open.
inline bool abrirTurnoDeHoje(MensagensRoteirizadas& mensagens, const char* turno)
{
    const DiaDeCaixa dia = turnoDeHoje(turno);
    mensagens.responder(RespOK);
    return ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N"))
        && Abre_Caixa(dia.turno, dia.departamento, dia.data.toString(QStringLiteral("dd/MM/yyyy")), {});
}

// The sample sale's first slip (33,34) received in cash today, its boxes answered: true when settled.
inline bool receberPrimeiraParcelaEmDinheiro(MensagensRoteirizadas& mensagens, int venda)
{
    PedidoBaixaDuplicata baixa;
    baixa.ordem = Consulta_Valor_SQL(
        QStringLiteral("SELECT FIRST 1 ORDEM FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ? ORDER BY NUMERO_DUPLIC"),
        { venda })
                      .toLongLong();
    baixa.dataBaixa = plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
    baixa.documento = Decimal::fromString(QStringLiteral("33.34"));
    baixa.valorRecebido = QStringLiteral("33,34");
    baixa.forma = QStringLiteral("01 - Carteira Dinheiro");
    mensagens.responder({ RespSim, RespOK });
    return Baixa_Duplicata_Receber(baixa).baixada;
}

} // namespace pellurix::teste
