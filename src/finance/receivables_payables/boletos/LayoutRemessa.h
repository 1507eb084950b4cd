#pragma once

#include "finance/receivables_payables/boletos/CampoRemessa.h"
#include "finance/receivables_payables/boletos/CodigosBoleto.h"
#include "finance/receivables_payables/boletos/ConfiguracaoBoleto.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <memory>

namespace pellurix {

// One slip of the slip form's list (its dataset TabDupRec), as the remittance reads it.
struct BoletoRemessa {
    qint64 ordem = 0; // the receivable's ORDEM
    int codigoCliente = 0;
    QString nomeCliente;
    QString numDoc;
    QDate dataEmissao;
    QDate vencimento;
    Decimal valorDoc;
    Decimal jurosPorDia;
    QString endereco;
    QStringList instrucoes; // Instrucao1 to Instrucao9
    CodigosBoleto codigos; // filled by the preparation
    QString instrucao(int n) const { return n >= 1 && n <= instrucoes.size() ? instrucoes.at(n - 1) : QString(); }
};

// The client's columns the records carry (table CLIENTES).
struct ClienteRemessa {
    QString cgcCpf;
    QString nome;
    QString endereco;
    QString bairro;
    QString cidade;
    QString estado;
    QString cep;
};

// What every record of one run shares.
struct ContextoRemessa {
    ConfiguracaoBoleto config;
    BancoBoleto banco;
    qint64 numeroRemessa = 0;
    QDateTime agora;
};

// Field routines shared by the banks.
QString Tipo_Inscricao(const QString& banco, const QString& cpfCnpj);
QString Numero_Inscricao(const QString& banco, const QString& cpfCnpj);
QString Especie_Titulo_Remessa(const QString& banco);
QString Codigo_Moeda_Remessa(const QString& banco);
QString Codigo_Carteira_Remessa(const QString& banco);
QString Codigo_Protesto(const ConfiguracaoBoleto& config);
QString Instrucao_Protesto_Dias(const ConfiguracaoBoleto& config);
QString Prazo_Protesto(const ConfiguracaoBoleto& config, const QString& segundo, const QString& terceiro);
QString Aceite_Remessa(const ConfiguracaoBoleto& config);
QString Identificacao_Empresa_Banco(int banco, qint64 carteira, qint64 agencia, qint64 conta, qint64 digito);
QString Data_Vencimento_Remessa(const QString& banco, int tipoVencimento, const QDate& vencimento);
QString Banco_Agencia_Cobradora(int flag, const QString& banco, const QString& agencia);
QString Multa_Safra(const ConfiguracaoBoleto& config, const QDate& vencimento);
QString Convenio_Banco_Brasil(const ConfiguracaoBoleto& config);
// The CEP's digits left-padded to 8: its first five and its last three.
QString Cep_Prefixo(const QString& cep);
QString Cep_Sufixo(const QString& cep);

// The records of one bank's file. The record counter follows the bank's rule (CNAB 240: detail records of
// the batch; CNAB 400: lines of the file) and is raised by every record the layout writes.
class LayoutRemessa {
public:
    virtual ~LayoutRemessa() = default;
    virtual int largura() const = 0;
    virtual int contadorInicial() const = 0;
    virtual QStringList cabecalho(const ContextoRemessa& ctx) const = 0;
    virtual QStringList detalhe(const ContextoRemessa& ctx, const BoletoRemessa& boleto, const ClienteRemessa& cliente,
        int& contador) const = 0;
    virtual QStringList rodape(
        const ContextoRemessa& ctx, const QList<BoletoRemessa>& boletos, int& contador) const = 0;
};

// The layout of "001", "237" or "422"; nothing for another bank.
std::unique_ptr<LayoutRemessa> Layout_Do_Banco(const QString& banco);

// The records themselves, one table each (also what the tests read the layouts against).
RegistroRemessa BB_Header_Arquivo(const ContextoRemessa& ctx);
RegistroRemessa BB_Header_Lote(const ContextoRemessa& ctx);
RegistroRemessa BB_Segmento_P(const ContextoRemessa& ctx, const BoletoRemessa& b, int registro);
RegistroRemessa BB_Segmento_Q(const ContextoRemessa& ctx, const ClienteRemessa& c, int registro);
RegistroRemessa BB_Segmento_R(const ContextoRemessa& ctx, const BoletoRemessa& b, int registro);
RegistroRemessa BB_Segmento_S(const ContextoRemessa& ctx, const BoletoRemessa& b, int registro);
RegistroRemessa BB_Trailler_Lote(int detalhes);
RegistroRemessa BB_Trailler_Arquivo(int detalhes);

RegistroRemessa Bradesco_Header(const ContextoRemessa& ctx);
RegistroRemessa Bradesco_Transacao(
    const ContextoRemessa& ctx, const BoletoRemessa& b, const ClienteRemessa& c, int registro);
RegistroRemessa Bradesco_Mensagem(const ContextoRemessa& ctx, const BoletoRemessa& b, int registro);

RegistroRemessa Safra_Header(const ContextoRemessa& ctx);
RegistroRemessa Safra_Transacao(
    const ContextoRemessa& ctx, const BoletoRemessa& b, const ClienteRemessa& c, int registro);

// The CNAB 400 trailer of Bradesco: its type and record number.
RegistroRemessa Trailler_400(int registro);
// Safra's trailer also carries the file's title count, their total amount and the remittance number.
RegistroRemessa Safra_Trailler(const ContextoRemessa& ctx, int titulos, const Decimal& total, int registro);

} // namespace pellurix
