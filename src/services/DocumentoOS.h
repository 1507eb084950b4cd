#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

// A service order (or its quote) as the entry screen holds it, in plain values: what GravarOS writes and
// what a stored order loads back into. No widget is involved.
namespace pellurix {

inline const QString kTipoOS = QStringLiteral("OS");
inline const QString kTipoOrcamentoOS = QStringLiteral("OSO");
// The registry rows every service order relies on.
inline const QString kProdutoServico = QStringLiteral("000000001.98");
inline const QString kServicoGenerico = QStringLiteral("2");
inline const QString kDescricaoGenerico = QStringLiteral("PRODUTO GENERICO");

// One line of the item grid.
struct ItemOS {
    int ordemItem = 0; // position in the grid (renumbered 1..n by the save)
    QString tipoItem; // "P" part or product, "S" service; other kinds are not written
    QString codigo; // product code of a part, service code of a service
    QString descricao; // a blank description is a blank grid line, never written
    Decimal qtde;
    Decimal valorUnitario;
    int tecnico = 0; // technician of a service line (0: none)

    Decimal valorTotal() const { return qtde * valorUnitario; }
    bool servico() const { return tipoItem.trimmed().toUpper() == QLatin1String("S"); }
    bool peca() const { return tipoItem.trimmed().toUpper() == QLatin1String("P"); }
    bool emBranco() const { return descricao.trimmed().isEmpty(); }
};

// One instalment of the payment list.
struct PlanoOS {
    int codigoPlano = 0;
    QString nomePlano;
    QDate vencimento;
    Decimal valor;
    bool quitado = false; // shown on the screen, not written
};

// The client copy kept with the document (VEN_ORCA), as typed.
struct ClienteOS {
    int codigo = 1; // 1 is the consumer
    QString nome;
    QString nomeFantasia;
    QString endereco;
    QString numero;
    QString bairro;
    QString cidade;
    QString codigoCidade;
    QString estado;
    QString cep;
    QString fone1;
    QString fone2;
    QString cpfCnpj;
    QString inscEstadualRg;
    QDate aniversario;
    QString solicitante;
    QString equipamento; // OBSERV1
    QString defeito; // OBSERV2
};

struct DocumentoOS {
    int chave = 0; // 0 until the first successful save
    QString tipo; // "OS", "OSO"; empty is taken as "OS"
    QString numero; // NR_PED_ORC_OS, filled by the save
    QDate data;
    QTime hora;
    int filial = 1;
    int vendedor = 0; // 0: not informed, the save refuses it
    int tecnico = 0; // the screen's technician
    int andamento = 1; // ANDAMENTO_OS.CODIGO
    bool localExterno = false; // "Externa" (else "Interna")
    bool enderecoEntrega = false; // the address combo shows "Entrega"
    bool tecnicoPorItem = false; // OS-SelecionarVendedorTecnico: each service line carries its technician
    QString nrInformado;
    QString pesquisa; // "Consulta": the search text
    ClienteOS cliente;
    Decimal descontoPercentual;
    Decimal descontoValor;
    QList<ItemOS> itens;
    QList<PlanoOS> planos;
    // The stored order as the screen loaded it (a new one: none): the count of its changes and its status. Its save is
    // refused when another workstation changed it since, naming what it did.
    std::optional<int> versao;
    QString status;

    QString tipoEfetivo() const { return tipo.isEmpty() ? kTipoOS : tipo; }
};

} // namespace pellurix
