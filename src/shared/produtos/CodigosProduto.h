#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// What a user types or scans, turned into a product of the register: typed codes, barcodes, the labels
// of retail scales (a barcode beginning with "2" that carries the product and its weight or total value)
// and the guard of numeric fields against a barcode scanned into them. Nothing here shows a window: the
// texts of the messages are returned to the screens, which show them.
namespace pellurix {

// The product code a typed text stands for: the code itself, the product of that barcode, the code
// completed with its leading zeros and point ("12345" -> "000000123.45"), or the field chosen by
// Diversos-Campo_Consulta_Venda; empty when none.
QString Localiza_CodigoProduto(const QString& digitado);

// The service code when SERVICOS has it; empty for "00", an empty code, one that is not a number or
// one that is not registered.
QString Valida_Codigo_Servico(const QString& codigoServico);

bool Existe_Codigo_Barra(const QString& codigoBarra);
// The barcode of the product when no other product carries it, else the product code.
QString Codigo_Barra_Unico_Produto(const QString& codigoProduto);

// Layout of the scale labels of the branch (positions 1-based; lengths 0 when not configured).
struct LayoutEtiquetaBalanca {
    int posicaoProduto = 0;
    int tamanhoProduto = 0;
    int posicaoPeso = 0;
    int tamanhoPeso = 0;
    int posicaoValor = 0;
    int tamanhoValor = 0;
};
LayoutEtiquetaBalanca Le_Layout_Etiqueta_Balanca();

enum class ModoBalanca { NaoConfigurado, PeloPeso, PeloValor };
ModoBalanca Modo_Leitura_Balanca(const LayoutEtiquetaBalanca& layout);
// "PELO_PESO", "PELO_VALOR" or empty.
QString Texto_Modo_Balanca(ModoBalanca modo);
QString Mensagem_Balanca_Nao_Configurada();
QString Titulo_Balanca_Nao_Configurada();

bool E_Etiqueta_Balanca(const QString& codigoBarras);
// Product registered under the label's product part, prefixed by "2"; empty when none.
QString Produto_Pelo_Codigo_Balanca(const QString& etiqueta, const LayoutEtiquetaBalanca& layout);
// The same with the layout's product part read from the settings (the other parts are not read).
QString Produto_Da_Etiqueta_Balanca(const QString& etiqueta);
// Weight read as two integer digits and three decimals ("01250" -> 1,250); 0 when unreadable.
Decimal Peso_Pelo_Codigo_Balanca(const QString& etiqueta, const LayoutEtiquetaBalanca& layout);
// Total value read as three integer digits and two decimals ("01250" -> 12,50); 0 when unreadable.
Decimal Valor_Pelo_Codigo_Balanca(const QString& etiqueta, const LayoutEtiquetaBalanca& layout);
// Fixed layout: the total value in the five characters from position 8, divided by the unit price, to
// three decimals; 0 when the price is 0 or the value unreadable.
Decimal Calcula_Qtde_Codigo_Balanca(const QString& etiqueta, const Decimal& precoUnitario);

// Result of a barcode look-up with price.
struct TDadosConsultaCodBarras {
    QString CodigoProduto;
    QString CodigoBarras;
    Decimal PrecoUnitario;
    Decimal Quantidade;
    Decimal ValorTotal;
    Decimal PercDesconto;
    int GrupoPreco = 0;
};

// A warning or error the caller shows (empty texto: nothing to show).
struct AvisoLeitura {
    QString texto;
    QString titulo;
    bool erro = false;
};

// Fills the record for a scanned barcode (a product's barcode or a scale label) with price group 1's
// price, less the client's group discount when Pedido-DescontoClientePorGrupo is "S". The quantity is the
// given one, or the one the scale label carries. The warning tells why nothing was found.
TDadosConsultaCodBarras Consulta_Codigo_Barras(const QString& quantidade, const QString& codigoCliente,
    const QString& precoUnitario, const QString& codigoBarras, AvisoLeitura* aviso = nullptr);

// Guard of numeric fields: empty when the integer part of the value has at most 11 digits, else the
// message refusing it (the caller shows it with Titulo_Codigo_Barras_No_Campo and uses 0).
QString Mensagem_Codigo_Barras_No_Campo(const QString& legenda, const Decimal& valor);
QString Titulo_Codigo_Barras_No_Campo();
// " um Código de Barras " for a text of 10 or more characters beginning with "789"; else empty.
QString Texto_Codigo_Barras_No_Campo(const QString& digitado);

// Next product code from the product generator (or the shared register's when the branches share it);
// empty when the generator gives 0.
QString Proximo_Codigo_Produto();
QString Mensagem_Generator_Produto_Invalido();

// Code of a new label template: the greatest of ETIQUETAS plus 1 (1 when there is none).
qint64 Proximo_Codigo_Etiqueta();

} // namespace pellurix
